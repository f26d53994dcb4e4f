// Included ahead of every test file of a KELVANE_SOFT_EXTENDED build, so that
// the tests written for long double run unchanged on the software model, with
// long double's own semantics: EXPECT_NEAR compares as doubles (long double
// converts to double implicitly), a long double compares exactly with an
// extended value (natively long double is the 80-bit format itself), and
// gtest prints the value.
#pragma once

#include "extended/Extended80.h"
#include "tests/support/ExtendedOf.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kelvane {

inline bool operator==(Extended80 a, long double b)
{
    return a == ExtendedOf(b);
}
inline std::partial_ordering operator<=>(Extended80 a, long double b)
{
    return a <=> ExtendedOf(b);
}

inline std::ostream& operator<<(std::ostream& out, Extended80 x)
{
    return out << static_cast<long double>(x);
}

namespace soft_testing {
inline double AsDouble(Extended80 x)
{
    return static_cast<double>(x);
}
inline double AsDouble(long double x)
{
    return static_cast<double>(x);
}
inline double AsDouble(double x)
{
    return x;
}
template <std::integral I> double AsDouble(I x)
{
    return static_cast<double>(x);
}
} // namespace soft_testing

} // namespace kelvane

#undef EXPECT_NEAR
#undef ASSERT_NEAR
#define EXPECT_NEAR(a, b, error)                                                                             \
    EXPECT_PRED_FORMAT3(::testing::internal::DoubleNearPredFormat, ::kelvane::soft_testing::AsDouble(a),     \
        ::kelvane::soft_testing::AsDouble(b), ::kelvane::soft_testing::AsDouble(error))
#define ASSERT_NEAR(a, b, error)                                                                             \
    ASSERT_PRED_FORMAT3(::testing::internal::DoubleNearPredFormat, ::kelvane::soft_testing::AsDouble(a),     \
        ::kelvane::soft_testing::AsDouble(b), ::kelvane::soft_testing::AsDouble(error))
