// How much of the notes box's room a text takes, and the lines it hands to
// the report. The worksheet's notes box, the web page's and kelvane-report's
// --notes file hold the user's notes to the same limit and split them the
// same way, so all of them use these rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// The notes as the report's lines: split at each LF (a CR LF pair is one
// line break); a line break at the very end starts no further line, and
// empty notes have no lines.
std::vector<std::string> NotesLines(std::string_view text);

} // namespace kelvane
