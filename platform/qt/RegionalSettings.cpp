/*
 * Turns a locale's decimal point into a single char.
 */
#include "platform/qt/RegionalSettings.h"

#include <QLocale>

namespace kelvane {

char decimalSeparatorOf(const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    // front() needs a non-empty string, so emptiness is tested first.
    if (point.isEmpty() || point.front().unicode() >= 0x80)
        return '.';
    return static_cast<char>(point.front().unicode());
}

} // namespace kelvane
