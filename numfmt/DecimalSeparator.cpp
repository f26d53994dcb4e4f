#include "numfmt/NumberFormat.h"

namespace kelvane {
namespace {
char g_decimalSeparator = '.';
}

char DecimalSeparator()
{
    return g_decimalSeparator;
}

void SetDecimalSeparator(char separator)
{
    g_decimalSeparator = separator;
}

} // namespace kelvane
