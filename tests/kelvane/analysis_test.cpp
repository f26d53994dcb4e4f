// The engine's one interface: a Compute given as texts and a stream state
// gives the golden reports, continues the stream exactly as a second press of
// Compute does, catches every message instead of showing it, and leaves the
// process's random stream and decimal separator as it found them.
#include "kelvane/Analysis.h"

#include "tests/support/ReportGolden.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using test_support::ReadExpectedLines;
using test_support::SameLines;

// Pairs_vs_Deviations at 0 selects the pairwise comparisons, and Bonferroni at 0 leaves the
// correction off.
ReportOptions Options(int pairs, int bonferroni, int criterion)
{
    ReportOptions options;
    options.Pairs_vs_Deviations = pairs;
    options.Bonferroni = bonferroni;
    options.RadioGroup1 = criterion;
    return options;
}

TEST(Compute, TwoComputesChainedByTheirStreamStatesGiveTheTwoReportsOfTheWorksheet)
{
    ComputeRequest request;
    request.scores = { "70", "100", "100", "100", "100", "95" };
    request.options = Options(0, 0, 4);
    const ComputeResult first = Compute(request);
    ASSERT_EQ(first.outcome, RunOutcome::Completed);
    // The first run must have moved the stream on; otherwise the second would start from the same
    // state and the chaining would prove nothing.
    ASSERT_NE(first.end, kUniformStartState);

    request.start = first.end;
    // Stands for a results window that already holds the first report, as it does at a second
    // press.
    request.resultsHoldLines = true;
    const ComputeResult second = Compute(request);
    ASSERT_EQ(second.outcome, RunOutcome::Completed);

    // The golden file holds both reports one after the other, so they are joined before comparing.
    ReportLines both = first.lines;
    both.insert(both.end(), second.lines.begin(), second.lines.end());
    EXPECT_TRUE(SameLines(both, ReadExpectedLines("e2e_pairwise_twice.txt")));
    EXPECT_TRUE(first.messages.empty());
    ASSERT_TRUE(second.chart.has_value());
}

TEST(Compute, LeavesTheProcessStreamAndSeparatorAsItFoundThem)
{
    // Differs from kUniformStartState, so a Compute that reset the stream instead of restoring it
    // would fail here.
    const UniformState before { 12345, 67890 };
    SetUniformState(before);
    SetDecimalSeparator('.');
    ComputeRequest request;
    request.scores = { "85", "100", "92", "104", "96", "94" };
    // Unlike the process's point, so a separator left behind by Compute would show below.
    request.decimalSeparator = ',';
    const ComputeResult result = Compute(request);
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_EQ(GetUniformState(), before);
    EXPECT_EQ(DecimalSeparator(), '.');
    // The stream is shared by the whole process, so later tests get the usual start back.
    SetUniformState(kUniformStartState);
}

struct RefusedCase {
    const char* name;
    ScoreTexts scores;
    RunOutcome outcome;
    // Counted from 1; 0 means the case expects no particular field, and the check is skipped.
    int focusedField;
    std::string firstMessageStart;
};

// OutOfRange also has too few scores, yet expects StoppedAtField: the check of a field's text
// comes before the count of Indexes.
const RefusedCase kRefusedCases[] = {
    { "BadCharacter", { "85", "9-5", "92", "104", "96", "94" }, RunOutcome::StoppedAtField, 2, "" },
    { "OutOfRange", { "39.99", "", "", "", "", "" }, RunOutcome::StoppedAtField, 1, "" },
    { "TooFewIndexes", { "", "", "92", "", "", "94" }, RunOutcome::Refused, 0,
        "Analysis cannot proceed as scores must be available" },
};

class ComputeRefuses : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(ComputeRefuses, WithTheWorksheetsMessageCaughtAndNoReport)
{
    const RefusedCase& c = GetParam();
    ComputeRequest request;
    request.scores = c.scores;
    const ComputeResult result = Compute(request);
    EXPECT_EQ(result.outcome, c.outcome);
    if (c.focusedField != 0) {
        EXPECT_EQ(result.focusedField, c.focusedField);
    }
    // Must be an ASSERT, as the next line reads messages[0].
    ASSERT_EQ(result.messages.size(), 1u);
    // rfind from position 0 can match only at the start, so this tests a prefix; an empty prefix
    // matches any message.
    EXPECT_EQ(result.messages[0].text.rfind(c.firstMessageStart, 0), 0u) << result.messages[0].text;
    EXPECT_TRUE(result.lines.empty());
    EXPECT_FALSE(result.run);
    EXPECT_FALSE(result.chart.has_value());
    EXPECT_EQ(result.end, kUniformStartState);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, ComputeRefuses, ::testing::ValuesIn(kRefusedCases),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(ScoreEntry, KeyAndLengthChecksCatchTheirMessages)
{
    const KeyCheck comma = CheckScoreKey(',');
    EXPECT_EQ(comma.insert, '.');
    EXPECT_TRUE(comma.messages.empty());

    const KeyCheck letter = CheckScoreKey('a');
    EXPECT_EQ(letter.insert, '\0');
    ASSERT_EQ(letter.messages.size(), 1u);

    // Seven characters are cut to the first six, with one message.
    const LengthCheck length = CheckScoreLength("1234567");
    EXPECT_EQ(length.text, "123456");
    ASSERT_EQ(length.messages.size(), 1u);
    EXPECT_EQ(length.messages[0].text, "Maximum length of input is 6 characters.");
}

} // namespace
} // namespace kelvane
