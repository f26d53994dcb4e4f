// The tolerance test, the whole-number test and the named argument checks
// that raise EArgumentError.
#include "distrib/ArgumentError.h"
#include "distrib/Tolerance.h"

#include <cmath>

namespace kelvane {
namespace {

// The program's string table has no text for any message identifier of the
// distribution module, so every looked-up message text is empty and the
// user sees only what a check appends (the bound, for CheckBound).
std::string MessageText(ArgumentCheck)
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

bool FailIf(bool condition, ArgumentCheck check)
{
    if (condition)
        throw EArgumentError(MessageText(check));
    return true;
}

namespace {

bool RaiseUnless(bool kept, ArgumentCheck check, extended bound)
{
    if (!kept)
        throw EArgumentError(MessageText(check) + BoundText(bound));
    return true;
}

} // namespace

// Written so that a NaN value keeps the lower-bound rules (the comparison
// that breaks them is false) and breaks the upper-bound rules.
bool CheckAbove(ArgumentCheck check, extended value, extended bound)
{
    return RaiseUnless(!(bound >= value), check, bound);
}

bool CheckAtLeast(ArgumentCheck check, extended value, extended bound)
{
    return RaiseUnless(!(bound > value), check, bound);
}

bool CheckBelow(ArgumentCheck check, extended value, extended bound)
{
    return RaiseUnless(value < bound, check, bound);
}

bool CheckAtMost(ArgumentCheck check, extended value, extended bound)
{
    return RaiseUnless(value <= bound, check, bound);
}

} // namespace kelvane
