// The regional number settings that the program takes from the system.
#pragma once

class QLocale;

namespace kelvane {

// The decimal separator of a locale as the number formatting needs it: one
// single-byte character. A separator outside ASCII, which a single byte of
// the report could not carry, falls back to '.'.
char decimalSeparatorOf(const QLocale& locale);

} // namespace kelvane
