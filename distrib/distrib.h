// Numeric groundwork of the distribution classes: the tolerance test, the
// whole-number test, the argument checks that raise EArgumentError, the
// log-gamma series, the regularised incomplete gamma function and the
// process-wide uniform random source.
#pragma once

#include "matrix_handling/MatrixTypes.h"

#include <cstdint>
#include <stdexcept>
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

inline constexpr extended kTolerance = 5e-12L;
inline constexpr extended kIntegerLimit = 2147483647.0L;

bool ApproxEqual(extended a, extended b);
bool IsInteger(extended x);
// The real with the pattern "0.############" and DecimalSeparator().
std::string BoundText(extended x);
bool FailIf(bool condition, int id);
bool CheckBound(int id, extended value, extended bound);

extended LnGamma(extended x);
// Regularised lower incomplete gamma P(a, x); note x comes first.
extended GammaP(extended x, extended a);

// Next value of the combined multiplicative congruential generator, in (0, 1).
extended UniformRandom();

// The generator's two seeds. They start at 897183450 and 1841323562 once per
// process; only UniformRandom and SetUniformState change them.
struct UniformState {
    std::int32_t seed1;
    std::int32_t seed2;
    bool operator==(const UniformState&) const = default;
};
inline constexpr UniformState kUniformStartState { 897183450, 1841323562 };
UniformState GetUniformState();
void SetUniformState(UniformState state);

} // namespace kelvane
