// The batch's progress line: rows, rate, and the time left once the input's
// size is known.
#include "Research/ProgressText.h"
#include "tests/support/ProcessLocale.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(ProgressText, RowsRateAndTimeLeftFromTheShareOfInputRead)
{
    struct Case {
        long rows;
        double seconds;
        std::uint64_t read, total;
        const char* text;
    };
    const Case cases[] = {
        { 0, 0, 0, 0, "0 rows, 0 rows/s" },
        { 500, 2, 1000, 0, "500 rows, 250 rows/s" }, // standard input: size unknown
        { 500, 2, 1000, 4000, "500 rows, 250 rows/s, about 0:06 left" }, // a quarter read in 2 s
        { 100, 60, 100, 1100, "100 rows, 2 rows/s, about 10:00 left" },
        { 9, 1, 4000, 4000, "9 rows, 9 rows/s, about 0:00 left" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressText(c.rows, c.seconds, c.read, c.total), c.text);
}

// printf's %ld and %.0f write neither a separator nor a grouping in any
// locale; the line stays the same whatever the process locale is.
TEST(ProgressText, SameUnderEveryLocale)
{
    const std::string inC = ProgressText(1234567, 100, 1000, 5000);
    ASSERT_EQ(inC, "1234567 rows, 12346 rows/s, about 6:40 left");
    for (const char* name : test::kForeignLocales) {
        const test::ProcessLocale locale(name);
        EXPECT_EQ(ProgressText(1234567, 100, 1000, 5000), inC) << name;
    }
}

} // namespace
} // namespace kelvane
