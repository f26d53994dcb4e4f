// The argument checks of the distribution classes and the special functions,
// and the exception they raise. Each check is a named rule; the message
// identifier it was numbered by in the program's string table travels with
// it as data. That table has no text for any of them, so a user reads only
// what a bound check appends: the bound.
#pragma once

#include "matrix_handling/MatrixTypes.h"

#include <array>
#include <exception>
#include <string>

namespace kelvane {

// The program's own exception for argument errors. It carries only its
// message, which is usually a bound ("0", "1", "2147483647") or empty.
class EArgumentError : public std::exception {
public:
    explicit EArgumentError(std::string message)
        : m_message(std::move(message))
    {
    }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// Each rule with its message identifier.
enum class ArgumentCheck : int {
    FirstParameterAboveLowerBound = 1301, // also the incomplete gamma function's a > 0
    NotNegative = 1302, // a probability; the incomplete gamma function's x
    FirstParameterBelowUpperBound = 1303,
    FirstParameterWholeNumber = 1304,
    SecondParameterAboveLowerBound = 1305,
    SecondParameterBelowUpperBound = 1307,
    SecondParameterWholeNumber = 1308,
    ThirdParameterAboveLowerBound = 1309,
    ThirdParameterBelowUpperBound = 1311,
    ThirdParameterWholeNumber = 1312,
    ProbabilityAtMostOne = 1315,
    NumberWithinIntegerLimit = 1361, // not a NaN, and at most the integer limit
    HasVariance = 1363,
};

// The three checks of a distribution's parameter.
struct ParameterChecks {
    ArgumentCheck aboveLowerBound;
    ArgumentCheck belowUpperBound;
    ArgumentCheck wholeNumber;
};

// The checks of parameters 1 to 3, at [0] to [2].
inline constexpr std::array<ParameterChecks, 3> kParameterChecks { {
    { ArgumentCheck::FirstParameterAboveLowerBound, ArgumentCheck::FirstParameterBelowUpperBound,
        ArgumentCheck::FirstParameterWholeNumber },
    { ArgumentCheck::SecondParameterAboveLowerBound, ArgumentCheck::SecondParameterBelowUpperBound,
        ArgumentCheck::SecondParameterWholeNumber },
    { ArgumentCheck::ThirdParameterAboveLowerBound, ArgumentCheck::ThirdParameterBelowUpperBound,
        ArgumentCheck::ThirdParameterWholeNumber },
} };

// Raises EArgumentError with the check's (empty) message when the condition
// holds; returns true otherwise.
bool FailIf(bool condition, ArgumentCheck check);

// Raise EArgumentError with the check's message followed by BoundText(bound)
// when the value breaks the rule, and return true otherwise. The lower-bound
// rules break on a true comparison and the upper-bound rules on a false one,
// so a NaN value passes the former and fails the latter.
bool CheckAbove(ArgumentCheck check, extended value, extended bound); // value > bound
bool CheckAtLeast(ArgumentCheck check, extended value, extended bound); // value >= bound
bool CheckBelow(ArgumentCheck check, extended value, extended bound); // value < bound
bool CheckAtMost(ArgumentCheck check, extended value, extended bound); // value <= bound

} // namespace kelvane
