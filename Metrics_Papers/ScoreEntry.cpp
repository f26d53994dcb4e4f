/*
 * Screens what is typed into a score field and turns the finished text into a number within its
 * Index's range. FilterScoreKey handles single characters and LimitScoreLength the whole text;
 * ParseScoreText then reads the number and CheckIndexRange judges it. A refused text is signalled
 * only through EntryErrorFlag, since the number returned looks like any other, so the flag has to
 * be read before the next parse on the same thread clears it. CheckIndexRange leaves the flag
 * alone and answers through its result.
 */
#include "Metrics_Papers/ScoreEntry.h"

#include "numfmt/NumberFormat.h"
#include "platform/Platform.h"

#include <cmath>
#include <stdexcept>

namespace kelvane {

thread_local constinit bool EntryErrorFlag = false;

namespace {

const std::string kNumericOnlyLines = "\r\rEnter numeric data only.";

struct IndexRange {
    double lowest;
    double highest;
    const char* rangeText; // ends with one blank, as the message shows it
};

// Valid RBANS Index score ranges in Index order. The Visuospatial/
// Constructional text says "Construction"; the message keeps that wording.
constexpr IndexRange kIndexRanges[] = {
    { 40, 152, "The valid range for RBANS Immediate Memory Index scores is 40 to 152 " },
    { 50, 136, "The valid range for RBANS Visuospatial/Construction Index scores is 50 to 136 " },
    { 40, 137, "The valid range for RBANS Language Index scores is 40 to 137 " },
    { 40, 154, "The valid range for RBANS Attention Index scores is 40 to 154 " },
    { 40, 137, "The valid range for RBANS Delayed Memory Index scores is 40 to 137 " },
    { 40, 160, "The valid range for RBANS Total Scale Index scores is 40 to 160 " },
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A UTF-8 continuation byte carries no character of its own.
bool StartsCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

} // namespace

char FilterScoreKey(char key)
{
    // ParseScoreText knows only '.' as the decimal sign, so a typed comma has to be changed here.
    if (key == ',')
        return '.';
    if (key == '\b' || key == '\t' || key == '\r' || key == '-' || key == '.' || IsDigit(key))
        return key;
    CurrentPlatform().Beep();
    ShowWarning("INPUT ERROR" + kNumericOnlyLines);
    return '\0';
}

// Counts characters, not bytes, so the cut never splits a UTF-8 sequence: in "12345é7" the seventh
// character starts at byte 7, and the seven bytes of "12345é" are kept.
std::string LimitScoreLength(const std::string& text)
{
    // Byte position where the seventh character starts, if there is one.
    int characters = 0;
    std::size_t cut = 0;
    for (; cut < text.size(); ++cut)
        if (StartsCharacter(text[cut]) && ++characters > kMaxScoreLength)
            break;
    if (cut == text.size())
        return text;
    CurrentPlatform().Beep();
    ShowWarning("Maximum length of input is 6 characters.");
    return text.substr(0, cut);
}

double ParseScoreText(const std::string& text, const std::string& caption)
{
    // Cleared first, so that a refusal of an earlier text is not taken for one of this text.
    EntryErrorFlag = false;
    double value = 0.0;
    bool wholePart = true;
    long j = 0; // decimal place of the next fraction digit
    bool negative = false;
    bool accepted = true;
    for (std::size_t i = 0; i < text.size() && accepted; ++i) {
        const char c = text[i];
        if (c == ' ')
            continue;
        if (c == '-') {
            // The position counts blanks too, so a '-' after a leading blank is refused.
            if (i == 0) {
                negative = true;
            } else {
                accepted = false;
                value = 0.0;
            }
        } else if (c == '.') {
            if (wholePart) {
                wholePart = false;
                j = 1;
            } else {
                accepted = false;
            }
        } else if (IsDigit(c)) {
            const int d = c - '0';
            if (wholePart) {
                // For "-12.5" the value goes 1, 12, then 12 + 5 / 10 = 12.5; the sign is applied
                // only on return.
                value = 10.0 * value + d;
            } else {
                // pow returns 10^j exactly wherever a double can hold it (j <= 22).
                value = value + d / std::pow(10.0, static_cast<double>(j));
                ++j;
            }
        } else {
            accepted = false;
            value = 0.0;
        }
    }
    // The loop stops at the first character it cannot take, so one text gives at most one warning.
    if (!accepted)
        RefuseScoreText(text, caption);
    return negative ? -value : value;
}

bool HasBlankInside(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    const std::size_t blank = text.find(' ', first);
    // Trailing blanks do not count: " 85 " has nothing after its second blank and gives false,
    // while "8 5" gives true.
    return blank != std::string::npos && text.find_first_not_of(' ', blank) != std::string::npos;
}

void RefuseScoreText(const std::string& text, const std::string& caption)
{
    EntryErrorFlag = true;
    ShowWarning("INPUT ERROR\r(  " + caption + "  " + text + "  )" + kNumericOnlyLines);
}

bool CheckIndexRange(int index, const std::string& caption, double x)
{
    // A wrong index is a caller's error, not the user's, so it throws instead of warning.
    if (index < 1 || index > static_cast<int>(std::size(kIndexRanges)))
        throw std::out_of_range("CheckIndexRange: no Index " + std::to_string(index));
    const IndexRange& range = kIndexRanges[index - 1];
    // A NaN fails both comparisons and is therefore refused.
    if (x >= range.lowest && x <= range.highest)
        return true;
    ShowWarning("INPUT ERROR\r(  " + caption + "  " + Format("%3.3f", { x }) + "  )\r" + range.rangeText);
    return false;
}

} // namespace kelvane
