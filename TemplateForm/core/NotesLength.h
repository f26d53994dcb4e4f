// How much of the notes box's room a text takes. The worksheet's notes box
// and kelvane-report's --notes file both hold the user's notes to the same
// limit, so both measure a text with this one rule.
#pragma once

#include <string_view>

namespace kelvane {

// The most the notes box holds, as NotesLength counts.
inline constexpr int kNotesBoxLimit = 250;

// True for the characters that break a line of the notes: LF and Unicode's
// line and paragraph separators (the box's own text holds the latter).
bool IsNotesLineBreak(char32_t c);

// The length of UTF-8 text as the notes box counts it: UTF-16 code units,
// as the box stores its text, so a character beyond the Basic Multilingual
// Plane counts two; a line break counts two as well, as the CR LF pair it
// is saved as, and a CR LF pair in the text is one such line break. A byte
// that is not part of a well-formed UTF-8 sequence counts one.
int NotesLength(std::string_view utf8);

} // namespace kelvane
