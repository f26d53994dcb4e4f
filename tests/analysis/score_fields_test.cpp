/*
 * Runs six score texts and their captions through ReadScoreFields and checks both what it returns
 * and what it tells the user. Fields are read in order: an empty one is skipped as not available,
 * and the first bad one ends the reading with its 1-based number in failedField, 0 meaning that
 * none failed. Messages go to the RecordingPlatform alive at the time, so each check creates one
 * before the call.
 */
#include "TemplateForm/core/ScoreFields.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane {
namespace {

using test_support::RecordedMessage;
using test_support::RecordingPlatform;

// Same order as the texts: a failing field's message quotes the caption at its position, while the
// range sentence uses its own wording of the Index name.
const std::array<std::string, kIndexCount> kCaptions = {
    "Immediate Memory Index score:",
    "Visuospatial/Constructional Index score:",
    "Language Index score:",
    "Attention Index score:",
    "Delayed Memory Index score:",
    "Total Scale Index score:",
};

TEST(ReadScoreFields, EmptyFieldsAreNotAvailableWithPlaceholderScore)
{
    RecordingPlatform platform;
    const ScoreFieldsResult result = ReadScoreFields({ "100", "", "95.5", "", "110", "" }, kCaptions);
    EXPECT_EQ(result.failedField, 0);
    const bool required[] = { true, false, true, false, true, false };
    // Field 1 really scores 100 and field 2 only holds the placeholder 100, so required alone
    // tells them apart.
    const extended scores[] = { 100, 100, 95.5, 100, 110, 100 };
    for (int i = 1; i <= kIndexCount; ++i) {
        EXPECT_EQ(result.required[i], required[i - 1]) << i;
        EXPECT_EQ(result.Scores_vec[i], scores[i - 1]) << i;
    }
    EXPECT_TRUE(platform.messages.empty());
}

TEST(ReadScoreFields, StopsAtTheFirstFailingFieldWithItsMessageOnly)
{
    // Non-numeric text is quoted as typed, an out-of-range score with three decimals: 160.01
    // appears as 160.010. A lone "-" counts as 0 and so fails on range.
    const struct {
        std::array<std::string, kIndexCount> texts;
        int failedField;
        const char* message;
    } cases[] = {
        // A bad value in field 4 and another in field 2: only field 2 is reported.
        { { "100", "1.2.3", "90", "9-5", "110", "102" }, 2,
            "INPUT ERROR\r(  Visuospatial/Constructional Index score:  1.2.3  )\r\rEnter numeric data "
            "only." },
        { { "100", "95", "90", "105", "110", "160.01" }, 6,
            "INPUT ERROR\r(  Total Scale Index score:  160.010  )\r"
            "The valid range for RBANS Total Scale Index scores is 40 to 160 " },
        // A field holding only blanks is not empty: it parses to 0, out of range.
        { { "", "  ", "90", "", "", "" }, 2,
            "INPUT ERROR\r(  Visuospatial/Constructional Index score:  0.000  )\r"
            "The valid range for RBANS Visuospatial/Construction Index scores is 50 to 136 " },
        { { "-", "", "", "", "", "" }, 1,
            "INPUT ERROR\r(  Immediate Memory Index score:  0.000  )\r"
            "The valid range for RBANS Immediate Memory Index scores is 40 to 152 " },
    };
    for (const auto& c : cases) {
        // A new recorder for each case keeps earlier messages out of the comparison, which demands
        // exactly one.
        RecordingPlatform platform;
        EXPECT_EQ(ReadScoreFields(c.texts, kCaptions).failedField, c.failedField) << c.message;
        EXPECT_EQ(platform.messages, (std::vector<RecordedMessage> { { MessageKind::Warning, c.message } }));
    }
}

} // namespace
} // namespace kelvane
