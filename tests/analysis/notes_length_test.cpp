// The notes' length as the box counts it, on texts where UTF-8 bytes, code
// points and UTF-16 units all differ.
#include "TemplateForm/core/NotesLength.h"
#include "tests/support/NotesLengthCases.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(NotesLength, CountsUtf16UnitsAndLineBreaksAsTwo)
{
    for (const test_support::NotesLengthCase& c : test_support::NotesLengthCases())
        EXPECT_EQ(NotesLength(c.utf8), c.length) << c.why;
}

TEST(NotesLength, CountsEachMalformedByteAsOne)
{
    EXPECT_EQ(NotesLength("\xFF"), 1);
    EXPECT_EQ(NotesLength("a\xC3"), 2); // a sequence cut short
    EXPECT_EQ(NotesLength("\xC0\xAF"), 2); // an overlong '/'
    EXPECT_EQ(NotesLength("\xED\xA0\x80"), 3); // an encoded surrogate
}

} // namespace
} // namespace kelvane
