// Checks on the six score fields of the worksheet: the filter on each typed
// character and the six-character limit while the user types, and the score
// parser and the per-Index range checks when the user presses Compute. Every
// problem is reported to the user in a warning message.
#pragma once

#include <string>

namespace kelvane {

// Cleared by ParseScoreText at the start of each call and set when it refuses
// the text; the analysis run reads it right after each call. Each thread has
// its own.
extern thread_local constinit bool EntryErrorFlag;

inline constexpr int kMaxScoreLength = 6;

// The character to insert for a character typed into a score field: a comma
// becomes a full stop; backspace, tab, carriage return, '-', '.' and the
// digits pass unchanged. Anything else is refused with a beep and a warning,
// and the result is '\0' (insert nothing).
char FilterScoreKey(char key);

// Run on every key release of a score field with that field's own text
// (UTF-8). A text of at most six characters is returned unchanged, silently.
// A longer one gives a beep and the message "Maximum length of input is 6
// characters.", and its first six characters are returned; the window then
// puts them into the field and selects the whole text.
std::string LimitScoreLength(const std::string& text);

// The number in a non-empty score text. Blanks are skipped wherever they
// stand, '-' is allowed only as the first character, '.' at most once; any
// other character refuses the text. A refusal sets EntryErrorFlag, shows a
// warning that quotes the caption and the text, and the result has no meaning.
double ParseScoreText(const std::string& text, const std::string& caption);

// True when a blank stands between two other characters of text ("1 0 0",
// "8 5"): ParseScoreText would skip it and read another number than the one
// written. The worksheet's fields take no blank; texts from elsewhere (a
// command line, a batch cell) may hold one.
bool HasBlankInside(const std::string& text);

// Refuses text as ParseScoreText refuses a text it cannot read: sets
// EntryErrorFlag and shows the warning that quotes the caption and the text.
void RefuseScoreText(const std::string& text, const std::string& caption);

// True when x lies in the valid range of Index `index` (1 to 6, in Index
// order; both limits included). Otherwise shows a warning with the caption,
// x formatted "%3.3f" with the regional decimal separator and the Index's
// range text, and returns false.
bool CheckIndexRange(int index, const std::string& caption, double x);

} // namespace kelvane
