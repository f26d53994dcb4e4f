// The notes' length as the box counts it, on texts where UTF-8 bytes, code
// points and UTF-16 units all differ, and the lines the notes hand to the
// report.
#include "TemplateForm/core/NotesLength.h"
#include "tests/support/NotesLengthCases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(NotesLines, SplitAtLineBreaksWithNoLineAfterAFinalOne)
{
    using Lines = std::vector<std::string>;
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        { "", {} },
        { "one", { "one" } },
        { "one\n", { "one" } },
        { "one\n\n", { "one", "" } },
        { "\n", { "" } },
        { "\nafter a blank", { "", "after a blank" } },
        { "one\ntwo", { "one", "two" } },
        { "one\r\ntwo\r\n", { "one", "two" } },
        { "tab\there \r\n\r\n", { "tab\there ", "" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotesLines(c.text), c.lines) << '"' << c.text << '"';
}

} // namespace
} // namespace kelvane
