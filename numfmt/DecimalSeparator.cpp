#include "numfmt/NumberFormat.h"

namespace kelvane {
namespace {
// Each thread's own, so that computations on several threads (a batch's
// rows) each format with the separator they were given.
thread_local char g_decimalSeparator = '.';
} // namespace

char DecimalSeparator()
{
    return g_decimalSeparator;
}

void SetDecimalSeparator(char separator)
{
    g_decimalSeparator = separator;
}

} // namespace kelvane
