// BoundText: a real as the pattern "0.############" shows it, the form in
// which an argument check reports the bound that was broken.
#include "distrib/distrib.h"
#include "numfmt/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kelvane {
namespace {

constexpr int kSignificantDigits = 18;
constexpr int kMaxDecimals = 12;

} // namespace

std::string BoundText(extended x)
{
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x < 0 ? "-INF" : "INF";

    // The value is first taken to 18 significant digits and then rounded at
    // the twelfth decimal, a remaining 5 or more rounding away from zero.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", kSignificantDigits - 1, std::fabs(x));
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            digits += *p;
    }
    int integerDigits = std::atoi(p + 1) + 1; // digits before the separator

    const int keep = integerDigits + kMaxDecimals;
    if (keep < 0)
        return "0";
    if (keep < static_cast<int>(digits.size())) {
        const bool roundUp = digits[keep] >= '5';
        digits.resize(keep);
        if (roundUp) {
            int i = keep - 1;
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++integerDigits;
            }
        }
    }

    std::string integerPart;
    std::string fraction;
    if (integerDigits <= 0) {
        integerPart = "0";
        fraction = std::string(-integerDigits, '0') + digits;
    } else if (integerDigits >= static_cast<int>(digits.size())) {
        integerPart = digits + std::string(integerDigits - digits.size(), '0');
    } else {
        integerPart = digits.substr(0, integerDigits);
        fraction = digits.substr(integerDigits);
    }
    const auto lastNonZero = fraction.find_last_not_of('0');
    fraction.erase(lastNonZero == std::string::npos ? 0 : lastNonZero + 1);

    // A value that rounds to zero shows no minus sign.
    const bool showMinus = x < 0 && (integerPart != "0" || !fraction.empty());
    std::string text = showMinus ? "-" : "";
    text += integerPart;
    if (!fraction.empty()) {
        text += DecimalSeparator();
        text += fraction;
    }
    return text;
}

} // namespace kelvane
