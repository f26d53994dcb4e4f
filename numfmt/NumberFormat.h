// printf-style number formatting used for every number the program shows:
// report lines, messages and restored worksheet fields.
//
// Supported conversions: %W.Pf, %Wd, %W.Pg (general, trailing zeros
// dropped) and %%. A real is first taken to 18 significant decimal digits
// and then rounded at the last digit shown, a remaining 5 or more rounding
// away from zero (94.5 under %6.0f gives "    95"). A value that rounds to
// zero at the digits shown prints without a minus sign. Fields are
// right-justified and widen when the number needs more room.
#pragma once

#include "extended/Extended.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace kelvane {

// The decimal separator of the user's regional number settings, used for
// numbers shown to the user. The desktop program sets it at start; it is
// '.' until then. Each thread has its own.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Sets the decimal separator for the life of the scope and then restores
// the one before it.
class DecimalSeparatorScope {
public:
    explicit DecimalSeparatorScope(char separator)
        : m_previous(DecimalSeparator())
    {
        SetDecimalSeparator(separator);
    }
    ~DecimalSeparatorScope() { SetDecimalSeparator(m_previous); }
    DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
    DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;

private:
    char m_previous;
};

// One argument of Format: a real (for %f and %g) or an integer (for %d).
class FormatArg {
public:
    constexpr FormatArg(extended value)
        : m_real(value)
        , m_isInteger(false)
    {
    }
    constexpr FormatArg(double value)
        : m_real(value)
        , m_isInteger(false)
    {
    }
#ifdef KELVANE_SOFT_EXTENDED
    // A long double literal, as the extended value it stands for.
    consteval FormatArg(long double value)
        : FormatArg(extended(value))
    {
    }
#endif
    constexpr FormatArg(int value)
        : m_integer(value)
        , m_isInteger(true)
    {
    }
    constexpr FormatArg(long value)
        : m_integer(value)
        , m_isInteger(true)
    {
    }
    constexpr FormatArg(long long value)
        : m_integer(value)
        , m_isInteger(true)
    {
    }

    bool IsInteger() const
    {
        return m_isInteger;
    }
    extended Real() const
    {
        return m_isInteger ? static_cast<extended>(m_integer) : m_real;
    }
    long long Integer() const
    {
        return m_integer;
    }

private:
    extended m_real = 0;
    long long m_integer = 0;
    bool m_isInteger;
};

// Formats with the given decimal separator. Throws std::invalid_argument for
// a conversion it does not support or a missing argument.
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args, char decimalSeparator);

// Formats with DecimalSeparator().
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);

// A real in fixed notation with at most `maxDecimals` decimals, rounded as
// Format rounds, without trailing zeros or a separator left bare: the
// pattern "0.############" for 12 decimals (1.5 -> "1.5", 2 -> "2").
std::string FormatWithoutTrailingZeros(extended value, int maxDecimals, char decimalSeparator);

} // namespace kelvane
