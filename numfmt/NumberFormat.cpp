// Number formatting of our own rather than the C library's printf: the
// digits come from an exact binary-to-decimal conversion of the extended
// value (numfmt/detail/DecimalDigits.h), read through its parts
// (extended/ExtendedParts.h), so that they are the same on every platform and
// whatever locale the process has set. printf writes the locale's decimal
// separator (a Qt program sets the user's locale at start), and a platform's
// printf may not be exact for every 80-bit value.
#include "numfmt/NumberFormat.h"

#include "extended/ExtendedParts.h"
#include "numfmt/detail/DecimalDigits.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace kelvane {
namespace {

// A real is first taken to this many significant decimal digits; the
// rounding for display then works on those digits only, so a double just
// below a tie (2.675 is 2.67499999999999982...) keeps its 9s and rounds
// down, while the long double nearest to 2.675 reads 2.67500000000000000
// and rounds up.
constexpr int kSignificantDigits = 18;

// Widths and precisions beyond this are refused: no format of the program
// comes near it, and it keeps the digit arithmetic far from overflow.
constexpr int kMaxFieldSize = 1000;

// A real as decimal digits: the first digit stands at the power of ten
// `exponent`. No trailing zeros are kept; zero has no digits at all.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

void drop_trailing_zeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.exponent = 0;
}

// A finite value (zero included) to kSignificantDigits digits.
Decimal to_decimal(const ExtendedParts& parts)
{
    Decimal d;
    d.negative = parts.negative;
    if (parts.kind == ExtendedParts::Kind::Finite) {
        detail::DecimalDigits digits
            = detail::RoundToSignificantDigits(parts.significand, parts.exponent, kSignificantDigits);
        d.digits = std::move(digits.digits);
        d.exponent = digits.exponent;
    }
    drop_trailing_zeros(d);
    return d;
}

// Keeps the first `keep` digits; a dropped part starting with 5 or more
// rounds the magnitude up, that is away from zero.
void round_to_digits(Decimal& d, int keep)
{
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    const bool roundUp = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (roundUp) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(0, 1, '1');
            ++d.exponent;
        }
    }
    drop_trailing_zeros(d);
}

// Fixed notation with `precision` decimals. A value that rounds to zero
// loses its sign, so no "-0.0" is ever shown.
std::string fixed_text(Decimal d, int precision, char separator)
{
    round_to_digits(d, d.exponent + 1 + precision);
    std::string text;
    if (d.negative && !d.digits.empty())
        text += '-';
    const int size = static_cast<int>(d.digits.size());
    for (int power = std::max(d.exponent, 0); power >= -precision; --power) {
        if (power == -1)
            text += separator;
        const int index = d.exponent - power;
        text += index >= 0 && index < size ? d.digits[index] : '0';
    }
    return text;
}

void drop_trailing_fraction_zeros(std::string& text, char separator)
{
    if (text.find(separator) == std::string::npos)
        return;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == separator)
        text.pop_back();
}

// The general notation of C: at most `precision` significant digits, fixed
// notation unless the exponent is below -4 or not below the precision,
// trailing zeros and a needless separator dropped.
std::string general_text(Decimal d, int precision, char separator)
{
    const int significant = precision == 0 ? 1 : precision;
    round_to_digits(d, significant);
    const int exponent = d.exponent;
    if (exponent >= -4 && exponent < significant) {
        std::string text = fixed_text(d, significant - 1 - exponent, separator);
        drop_trailing_fraction_zeros(text, separator);
        return text;
    }
    d.exponent = 0;
    std::string text = fixed_text(d, significant - 1, separator);
    drop_trailing_fraction_zeros(text, separator);
    // C's exponent: a sign and at least two digits.
    const std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
    return text + (exponent < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") + power;
}

std::string real_text(extended value, char conversion, int precision, char separator)
{
    const ExtendedParts parts = DecomposeExtended(value);
    // Nothing in the program should produce a NaN or an infinity; should one
    // slip through it is shown as a word, never as digits.
    if (parts.kind == ExtendedParts::Kind::NaN)
        return "NAN";
    if (parts.kind == ExtendedParts::Kind::Infinite)
        return parts.negative ? "-INF" : "INF";
    const Decimal d = to_decimal(parts);
    return conversion == 'f' ? fixed_text(d, precision, separator) : general_text(d, precision, separator);
}

[[noreturn]] void fail(std::string_view pattern, const std::string& problem)
{
    throw std::invalid_argument("Format '" + std::string(pattern) + "': " + problem);
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads an unsigned decimal number at pattern[pos], if any.
int read_number(std::string_view pattern, std::size_t& pos)
{
    int number = 0;
    while (pos < pattern.size() && is_digit(pattern[pos])) {
        number = number * 10 + (pattern[pos++] - '0');
        if (number > kMaxFieldSize)
            fail(pattern, "field width or precision too large");
    }
    return number;
}

std::string pad_left(std::string text, int width)
{
    if (static_cast<int>(text.size()) < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

} // namespace

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args, char decimalSeparator)
{
    std::string result;
    auto nextArg = args.begin();
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const std::size_t start = pos;
        if (pattern[pos++] != '%') {
            result += pattern[start];
            continue;
        }
        if (pos < pattern.size() && pattern[pos] == '%') {
            result += '%';
            ++pos;
            continue;
        }
        // A leading 0 would be C's zero-padding flag; no format of the
        // program asks for padding other than blanks, so it is refused
        // rather than guessed at.
        if (pos < pattern.size() && pattern[pos] == '0')
            fail(pattern,
                "unsupported conversion '" + std::string(pattern.substr(start, pos + 1 - start)) + "'");
        const int width = read_number(pattern, pos);
        bool hasPrecision = false;
        int precision = 6;
        if (pos < pattern.size() && pattern[pos] == '.') {
            ++pos;
            hasPrecision = true;
            precision = read_number(pattern, pos);
        }
        const char conversion = pos < pattern.size() ? pattern[pos++] : '\0';
        const std::string directive(pattern.substr(start, pos - start));
        if (conversion != 'f' && conversion != 'g' && !(conversion == 'd' && !hasPrecision))
            fail(pattern, "unsupported conversion '" + directive + "'");
        if (nextArg == args.end())
            fail(pattern, "missing argument for '" + directive + "'");
        const FormatArg& arg = *nextArg++;
        if (conversion == 'd') {
            if (!arg.IsInteger())
                fail(pattern, "a real given to '" + directive + "'");
            result += pad_left(std::to_string(arg.Integer()), width);
        } else {
            result += pad_left(real_text(arg.Real(), conversion, precision, decimalSeparator), width);
        }
    }
    return result;
}

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args)
{
    return Format(pattern, args, DecimalSeparator());
}

std::string FormatWithoutTrailingZeros(extended value, int maxDecimals, char decimalSeparator)
{
    std::string text = real_text(value, 'f', maxDecimals, decimalSeparator);
    drop_trailing_fraction_zeros(text, decimalSeparator);
    return text;
}

} // namespace kelvane
