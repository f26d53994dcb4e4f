// The tolerance test, the whole-number test and the two argument checks that
// raise EArgumentError.
#include "distrib/distrib.h"

#include <cmath>

namespace kelvane {
namespace {

// The program's string table has no text for any message identifier of the
// distribution module, so every looked-up message text is empty and the
// user sees only what a check appends (the bound, for CheckBound).
std::string MessageText(int /*id*/)
{
    return {};
}

} // namespace

bool ApproxEqual(extended a, extended b)
{
    return fabs(a - b) < kTolerance;
}

bool IsInteger(extended x)
{
    if (fabs(x) >= kIntegerLimit)
        return false;
    // nearbyint rounds half to even under the default rounding mode.
    return ApproxEqual(nearbyint(x), x);
}

bool FailIf(bool condition, int id)
{
    if (condition)
        throw EArgumentError(MessageText(id));
    return true;
}

bool CheckBound(int id, extended value, extended bound)
{
    // Lower-bound rules raise on a true comparison and upper-bound rules on a
    // false one, so a NaN value passes the former and fails the latter.
    bool broken = false;
    switch (id) {
    case 1301:
    case 1305:
    case 1309:
        broken = bound >= value;
        break;
    case 1302:
    case 1306:
    case 1310:
        broken = bound > value;
        break;
    case 1303:
    case 1307:
    case 1311:
        broken = !(value < bound);
        break;
    case 1315:
        broken = !(value <= bound);
        break;
    default:
        break;
    }
    if (broken)
        throw EArgumentError(MessageText(id) + BoundText(bound));
    return true;
}

} // namespace kelvane
