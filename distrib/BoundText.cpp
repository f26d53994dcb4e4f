// BoundText: a real as the pattern "0.############" shows it, the form in
// which an argument check reports the bound that was broken.
#include "distrib/Tolerance.h"
#include "numfmt/NumberFormat.h"

namespace kelvane {

std::string BoundText(extended x)
{
    constexpr int kMaxDecimals = 12;
    return FormatWithoutTrailingZeros(x, kMaxDecimals, DecimalSeparator());
}

} // namespace kelvane
