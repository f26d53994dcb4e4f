/*
 * Follows a typed score from key press to range check: keys are filtered one at a time, the text
 * is cut to its maximum length, parsed to a number, and the number is held against the limits of
 * its Index. A refusal is seen through the messages and beeps that a RecordingPlatform collects,
 * so tests build one before the calls they watch. Parsing also reports through the global
 * EntryErrorFlag, because its return value cannot tell a refused text from a valid 0.
 */
#include "Metrics_Papers/ScoreEntry.h"
#include "numfmt/NumberFormat.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane {
namespace {

using test_support::RecordedMessage;
using test_support::RecordingPlatform;

const std::string kNumericOnly = "INPUT ERROR\r\rEnter numeric data only.";

TEST(FilterScoreKey, TurnsCommaIntoFullStopAndPassesEditingKeysSilently)
{
    RecordingPlatform platform;
    // The backspace, tab and return keys have to come through unchanged, or the entry field could
    // not be edited or left by keyboard. The comma is the one key here that is replaced by another
    // character.
    const struct {
        char key;
        char inserted;
    } cases[] = {
        { ',', '.' },
        { '.', '.' },
        { '-', '-' },
        { '\b', '\b' },
        { '\t', '\t' },
        { '\r', '\r' },
        { '0', '0' },
        { '5', '5' },
        { '9', '9' },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterScoreKey(c.key), c.inserted) << int(c.key);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.beeps, 0);
}

TEST(FilterScoreKey, RefusesEverythingElseWithBeepAndWarning)
{
    // Letters, the blank, other punctuation, clipboard shortcuts (Ctrl+C,
    // Ctrl+V), line feed and NUL itself.
    for (char key : { 'a', 'e', 'E', ' ', '+', '/', ':', '\x03', '\x16', '\n', '\0' }) {
        // A new platform for each key keeps the counts separate, so exactly one beep and one
        // message are expected every time.
        RecordingPlatform platform;
        EXPECT_EQ(FilterScoreKey(key), '\0') << int(key);
        EXPECT_EQ(platform.beeps, 1) << int(key);
        EXPECT_EQ(
            platform.messages, (std::vector<RecordedMessage> { { MessageKind::Warning, kNumericOnly } }))
            << int(key);
    }
}

TEST(LimitScoreLength, KeepsTheFirstSixCharactersAfterBeepAndMessage)
{
    // The limit counts characters, not bytes. The bytes C3 A9 are one UTF-8 character, so the last
    // text has seven characters in eight bytes, and the six kept take up seven bytes. Cutting at
    // six bytes would leave half a character at the end.
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {
        { "1234567", "123456" },
        { "1239456", "123945" }, // a character typed in the middle stays, the last one goes
        { "12345678", "123456" }, // pasted text longer by more than one
        { "1234567\xC3\xA9", "123456" },
        { "12345\xC3\xA9x", "12345\xC3\xA9" }, // a two-byte character counts once and is never split
    };
    for (const auto& c : cases) {
        RecordingPlatform platform;
        EXPECT_EQ(LimitScoreLength(c.text), c.kept) << c.text;
        EXPECT_EQ(platform.beeps, 1) << c.text;
        EXPECT_EQ(platform.messages,
            (std::vector<RecordedMessage> {
                { MessageKind::Warning, "Maximum length of input is 6 characters." } }))
            << c.text;
    }
}

TEST(LimitScoreLength, LeavesTextsOfUpToSixCharactersAloneSilently)
{
    RecordingPlatform platform;
    // The last text is eight bytes long but has just six characters, so it must pass. The length
    // check does not look at content either: "99.5 -" is left for the parser to refuse.
    for (const char* text : { "", "9", "123456", "99.5 -", "1234\xC3\xA9\xC3\xA9" })
        EXPECT_EQ(LimitScoreLength(text), text) << text;
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.beeps, 0);
}

TEST(ParseScoreText, ReadsAcceptedTextsWithoutMessage)
{
    // Blanks are skipped wherever they stand, so "9 5" reads as 95, and a point needs no digit on
    // either side. The expected values are exact in binary, which allows comparing without a
    // tolerance.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        { "95", 95.0 }, { "95.5", 95.5 }, { "95.", 95.0 }, { ".5", 0.5 }, { "9 5", 95.0 }, { "-5", -5.0 },
        { " 95 ", 95.0 }, { "100.25", 100.25 }, { "040", 40.0 },
        { "-", 0.0 }, // a minus alone is 0, refused later by the range check
        { ".", 0.0 }, // so is a point alone
    };
    RecordingPlatform platform;
    for (const auto& c : cases) {
        // The flag starts out set, so finding it false proves that the call itself cleared it.
        EntryErrorFlag = true;
        EXPECT_EQ(ParseScoreText(c.text, "Language Index score:"), c.value) << c.text;
        EXPECT_FALSE(EntryErrorFlag) << c.text;
    }
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.beeps, 0);
}

TEST(ParseScoreText, SumsFractionDigitsOneByOne)
{
    // Each fraction digit is added as d / 10^j in turn, so 99.99 is
    // 99 + 0.9 + 0.09 in double arithmetic, not the nearest double to 99.99.
    EXPECT_EQ(ParseScoreText("99.99", "c"), (99.0 + 9.0 / 10.0) + 9.0 / 100.0);
    EXPECT_EQ(ParseScoreText("0.123", "c"), ((0.0 + 1.0 / 10.0) + 2.0 / 100.0) + 3.0 / 1000.0);
}

TEST(ParseScoreText, RefusesTextsWithTheCaptionAndTheTextAsTyped)
{
    // The minus is tied to the first position of the text as typed, before blanks are skipped, so
    // "-5" is accepted but " -5" is not. The comma is refused here because the change to a full
    // stop happens in the key filter, which pasted text does not pass through.
    const char* texts[] = {
        "1.2.3", // second point
        "9-5", // minus after the first character
        " -5", // the blank is the first character, so the minus is not
        "9,5", // a pasted comma
        "95a",
        "+95",
        "9\t5",
    };
    for (const char* text : texts) {
        RecordingPlatform platform;
        EntryErrorFlag = false;
        // The returned number is ignored: after a refusal the flag is what callers have to look
        // at.
        ParseScoreText(text, "Language Index score:");
        EXPECT_TRUE(EntryErrorFlag) << text;
        EXPECT_EQ(platform.messages,
            (std::vector<RecordedMessage> { { MessageKind::Warning,
                "INPUT ERROR\r(  Language Index score:  " + std::string(text)
                    + "  )\r\rEnter numeric data only." } }))
            << text;
        EXPECT_EQ(platform.beeps, 0) << text;
    }
}

TEST(ParseScoreText, ClearsTheFlagAtTheNextCall)
{
    RecordingPlatform platform;
    ParseScoreText("1.2.3", "Language Index score:");
    // If the first call did not set the flag, finding it clear afterwards would prove nothing, so
    // the test stops here.
    ASSERT_TRUE(EntryErrorFlag);
    EXPECT_EQ(ParseScoreText("100", "Language Index score:"), 100.0);
    EXPECT_FALSE(EntryErrorFlag);
}

// Each Index's limits are valid; just outside them is refused.
TEST(CheckIndexRange, AcceptsBothLimitsOfEveryIndex)
{
    const struct {
        int index;
        double lowest, highest;
    } ranges[]
        = { { 1, 40, 152 }, { 2, 50, 136 }, { 3, 40, 137 }, { 4, 40, 154 }, { 5, 40, 137 }, { 6, 40, 160 } };
    RecordingPlatform platform;
    for (const auto& r : ranges) {
        EXPECT_TRUE(CheckIndexRange(r.index, "c", r.lowest)) << r.index;
        EXPECT_TRUE(CheckIndexRange(r.index, "c", r.highest)) << r.index;
        // The step of 0.001 is the smallest that the message, with its three decimals, can still
        // show as different from the limit.
        EXPECT_FALSE(CheckIndexRange(r.index, "c", r.lowest - 0.001)) << r.index;
        EXPECT_FALSE(CheckIndexRange(r.index, "c", r.highest + 0.001)) << r.index;
    }
    // Six Indexes with two refusals each make 12 messages; a message for an accepted limit would
    // raise the count.
    EXPECT_EQ(platform.messages.size(), 12u);
}

TEST(CheckIndexRange, ShowsCaptionNumberAndRangeText)
{
    // The caption is repeated as the caller gave it, while the name in the range sentence is
    // chosen by the Index number. Index 2 shows this: "Constructional" in the caption,
    // "Construction" in the sentence. The blank at the end of each message is part of the expected
    // text.
    const struct {
        int index;
        const char* caption;
        double x;
        const char* message;
    } cases[] = {
        { 1, "Immediate Memory Index score:", 39.99,
            "INPUT ERROR\r(  Immediate Memory Index score:  39.990  )\r"
            "The valid range for RBANS Immediate Memory Index scores is 40 to 152 " },
        { 1, "Immediate Memory Index score:", 152.01,
            "INPUT ERROR\r(  Immediate Memory Index score:  152.010  )\r"
            "The valid range for RBANS Immediate Memory Index scores is 40 to 152 " },
        { 2, "Visuospatial/Constructional Index score:", 49,
            "INPUT ERROR\r(  Visuospatial/Constructional Index score:  49.000  )\r"
            "The valid range for RBANS Visuospatial/Construction Index scores is 50 to 136 " },
        { 3, "Language Index score:", 0, // what '-' or '.' parse to
            "INPUT ERROR\r(  Language Index score:  0.000  )\r"
            "The valid range for RBANS Language Index scores is 40 to 137 " },
        { 4, "Attention Index score:", -5,
            "INPUT ERROR\r(  Attention Index score:  -5.000  )\r"
            "The valid range for RBANS Attention Index scores is 40 to 154 " },
        { 5, "Delayed Memory Index score:", 137.0006, // rounded at the third decimal
            "INPUT ERROR\r(  Delayed Memory Index score:  137.001  )\r"
            "The valid range for RBANS Delayed Memory Index scores is 40 to 137 " },
        { 6, "Total Scale Index score:", 1000,
            "INPUT ERROR\r(  Total Scale Index score:  1000.000  )\r"
            "The valid range for RBANS Total Scale Index scores is 40 to 160 " },
    };
    for (const auto& c : cases) {
        RecordingPlatform platform;
        EXPECT_FALSE(CheckIndexRange(c.index, c.caption, c.x)) << c.x;
        EXPECT_EQ(platform.messages, (std::vector<RecordedMessage> { { MessageKind::Warning, c.message } }))
            << c.x;
        EXPECT_EQ(platform.beeps, 0);
    }
}

TEST(CheckIndexRange, ShowsTheNumberWithTheRegionalDecimalSeparator)
{
    RecordingPlatform platform;
    SetDecimalSeparator(',');
    const bool accepted = CheckIndexRange(1, "Immediate Memory Index score:", 39.99);
    // The separator outlives the call, so the full stop is put back before the checks; a failed
    // ASSERT leaves the test at once and would otherwise pass the comma on to later tests.
    SetDecimalSeparator('.');
    EXPECT_FALSE(accepted);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text,
        "INPUT ERROR\r(  Immediate Memory Index score:  39,990  )\r"
        "The valid range for RBANS Immediate Memory Index scores is 40 to 152 ");
}

TEST(CheckIndexRange, ParsedTextsReachTheRangeCheckUnchanged)
{
    // The examples from typing to refusal: '-' and '.' pass the parser as 0.
    RecordingPlatform platform;
    for (const char* text : { "-", "." }) {
        const double x = ParseScoreText(text, "Immediate Memory Index score:");
        // The parser accepts both texts, so a caller that looked at the flag alone would take them
        // as scores of 0. The range check has to follow, and both messages come from it.
        EXPECT_FALSE(EntryErrorFlag);
        EXPECT_FALSE(CheckIndexRange(1, "Immediate Memory Index score:", x));
    }
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[1].text,
        "INPUT ERROR\r(  Immediate Memory Index score:  0.000  )\r"
        "The valid range for RBANS Immediate Memory Index scores is 40 to 152 ");
}

} // namespace
} // namespace kelvane
