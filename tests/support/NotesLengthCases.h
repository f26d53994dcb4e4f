// Texts and the length the notes box counts for each, shared by the test of
// the rule itself and the test that the box applies the same rule.
#pragma once

#include <string>
#include <vector>

namespace kelvane::test_support {

struct NotesLengthCase {
    const char* why;
    std::string utf8;
    int length;
};

inline const std::vector<NotesLengthCase>& NotesLengthCases()
{
    static const std::vector<NotesLengthCase> cases = {
        { "empty", "", 0 },
        { "ASCII", "Notes", 5 },
        { "LF counts two", "a\nb", 4 },
        { "CR LF is one line break", "a\r\nb", 4 },
        { "a lone CR is a character", "a\rb", 3 },
        { "trailing line break", "a\n", 3 },
        { "two-byte UTF-8 is one unit", "caf\xC3\xA9", 4 },
        { "three-byte UTF-8 is one unit", "\xE2\x82\xAC", 1 },
        { "emoji beyond the BMP is two units", "\xF0\x9F\x98\x80", 2 },
        { "emoji with a skin-tone modifier is four units", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 4 },
        { "e with a combining acute is two", "e\xCC\x81", 2 },
        { "paragraph separator counts two",
            "a\xE2\x80\xA9"
            "b",
            4 },
        { "line separator counts two",
            "a\xE2\x80\xA8"
            "b",
            4 },
        { "mixed", "\xF0\x9F\x98\x80\r\ne\xCC\x81\n\xE2\x82\xAC", 2 + 2 + 2 + 2 + 1 },
    };
    return cases;
}

} // namespace kelvane::test_support
