// The three report writers on records filled by hand. Each expected file in
// tests/data was written by hand from the report's layout rules (literals,
// blank lines, rule lines, printf-style fields with half-away-from-zero
// rounding) for the values set below; none was produced by this code. The
// values are chosen for their layout, not computed from the scores.
#include "TemplateForm/core/ReportInputs.h"
#include "TemplateForm/core/WriteReport.h"
#include "settings/Settings.h"
#include "tests/support/ReportGolden.h"

#include <algorithm>

namespace kelvane {
namespace {

using test_support::Options;
using test_support::ReadExpectedLines;
using test_support::SameLines;

struct ScoreRow {
    int index;
    extended score, lower, upper, pr;
};

struct DeviationRow {
    int index;
    extended dev, lower, upper, p1, p2, abn1, abn2;
    bool sig1, sig2;
};

// A pair j < i: difference score j minus score i, its limits and one-tailed
// probability, its abnormality percentage and Bonferroni flags.
struct PairRow {
    int j, i;
    extended diff, lower, upper, p1, abnPct;
    bool sig1, sig2;
};

// Marks every Index missing, then fills the rows given.
AnalysisRun MakeRun(std::initializer_list<ScoreRow> scores, std::initializer_list<DeviationRow> deviations,
    std::initializer_list<PairRow> pairs)
{
    AnalysisRun run;
    for (int i = 1; i <= kIndexCount; ++i) {
        run.required[i] = false;
        run.Scores_vec[i] = 100.0L;
    }
    for (const ScoreRow& s : scores) {
        run.required[s.index] = true;
        run.Scores_vec[s.index] = s.score;
        run.Lower_vec[s.index] = s.lower;
        run.Upper_vec[s.index] = s.upper;
        run.PR_vec[s.index] = s.pr;
    }
    for (const DeviationRow& d : deviations) {
        run.Dev_vec[d.index] = d.dev;
        run.DevLower_vec[d.index] = d.lower;
        run.DevUpper_vec[d.index] = d.upper;
        run.DevP1_vec[d.index] = d.p1;
        run.DevP2_vec[d.index] = d.p2;
        run.DevAbn1_vec[d.index] = d.abn1;
        run.DevAbn2_vec[d.index] = d.abn2;
        run.DevSig1_vec[d.index] = d.sig1;
        run.DevSig2_vec[d.index] = d.sig2;
    }
    for (const PairRow& p : pairs) {
        run.PairRel_mat(p.i, p.j) = p.diff;
        run.PairRel_mat(p.j, p.i) = p.p1;
        run.PairLimits_mat(p.i, p.j) = p.lower;
        run.PairLimits_mat(p.j, p.i) = p.upper;
        run.PairAbn_mat(p.i, p.j) = p.diff;
        run.PairAbn_mat(p.j, p.i) = p.abnPct;
        run.PairSig1_mat(p.j, p.i) = p.sig1;
        run.PairSig2_mat(p.j, p.i) = p.sig2;
    }
    return run;
}

// Deviations without the correction, criterion 5%, every Index given, a
// one-line note; the IM rows are the worked figures of the layout rules.
AnalysisRun DeviationsPlainRun()
{
    AnalysisRun run = MakeRun({ { 1, 85, 74.82L, 95.18L, 15.87L }, { 2, 100, 86.85L, 113.15L, 50 },
                                  { 3, 92, 80.61L, 103.39L, 29.69L }, { 4, 104, 91.53L, 116.47L, 60.36L },
                                  { 5, 96, 83.88L, 108.12L, 39.49L }, { 6, 94, 86.80L, 101.20L, 34.46L } },
        { { 1, -10.26L, -19.78L, -0.74L, 0.01743L, 0.03486L, 4.12L, 8.24L, false, false },
            { 2, 4.6L, -5.9L, 15.1L, 0.19L, 0.38L, 27.31L, 54.62L, false, false },
            { 3, -3.4L, -12.53L, 5.72L, 0.2326L, 0.4652L, 36.07L, 72.14L, false, false },
            { 4, 8.6L, -0.97L, 18.17L, 0.0396L, 0.0792L, 13.5L, 27.0L, false, false },
            { 5, 0.6L, -8.4L, 9.6L, 0.4486L, 0.8972L, 46.8L, 93.6L, false, false } },
        {});
    run.CaseMean = 95.4L;
    run.kLow = 1;
    run.pctLow = 17.96L;
    run.kDev = 1;
    run.pctDev = 23.456L;
    run.MahalD2 = 7.5L;
    run.MahalDF = 5;
    run.MahalP = 0.186030L;
    return run;
}

// Deviations with the correction, criterion 25%, Language missing, no
// abnormal score or deviation (the "100%" lines), a three-line note.
AnalysisRun DeviationsBonferroniRun()
{
    AnalysisRun run = MakeRun({ { 1, 110, 101.6L, 118.4L, 74.75L }, { 2, 120, 106.85L, 133.15L, 90.88L },
                                  { 4, 105, 92.53L, 117.47L, 63.06L }, { 5, 115, 102.88L, 127.12L, 84.13L },
                                  { 6, 112, 104.8L, 119.2L, 78.81L } },
        { { 1, -2.5L, 0, 0, 0, 0, 38.2L, 76.4L, false, false },
            { 2, 7.5L, 0, 0, 0, 0, 12.34L, 24.68L, true, false },
            { 4, -7.5L, 0, 0, 0, 0, 12.0L, 24.0L, true, true },
            { 5, 2.5L, 0, 0, 0, 0, 37.9L, 75.8L, false, false } },
        {});
    run.CaseMean = 112.5L;
    run.kLow = 0;
    run.pctLow = 42.0L; // not shown: a count of 0 prints the fixed 100% line
    run.kDev = 0;
    run.pctDev = 42.0L;
    run.MahalD2 = 12.3456L;
    run.MahalDF = 4;
    run.MahalP = 0.014944L;
    return run;
}

// Pairs without the correction, criterion 15.87%, VC, La and the Total
// Scale missing, no abnormal difference (the "%100%" line), no notes.
AnalysisRun PairwisePlainRun()
{
    AnalysisRun run = MakeRun({ { 1, 70, 59.82L, 80.18L, 2.28L }, { 4, 78, 65.53L, 90.47L, 7.12L },
                                  { 5, 66, 53.88L, 78.12L, 1.17L } },
        {},
        { { 1, 4, -8, -24.3L, 8.3L, 0.1667L, 28.4L, false, false },
            { 1, 5, 4, -11.9L, 19.9L, 0.3103L, 37.25L, false, false },
            { 4, 5, 12, -5.4L, 29.4L, 0.0878L, 16.0L, false, false } });
    run.kLow = 2;
    run.pctLow = 3.5L;
    run.kPair = 0;
    run.pctPair = 42.0L;
    run.MahalD2 = 3.2L;
    run.MahalDF = 3;
    run.MahalP = 0.36193L;
    return run;
}

// Pairs with the correction, criterion 1%, VC, La and At missing (two
// Indexes left), printed with a decimal comma.
AnalysisRun PairwiseBonferroniRun()
{
    AnalysisRun run = MakeRun({ { 1, 60, 49.82L, 70.18L, 0.38L }, { 5, 90, 77.88L, 102.12L, 25.25L },
                                  { 6, 75, 67.8L, 82.2L, 4.78L } },
        {}, { { 1, 5, -30, -46.9L, -13.1L, 0.0001L, 1.234L, true, true } });
    run.kLow = 1;
    run.pctLow = 31.25L;
    run.kPair = 1;
    run.pctPair = 4.321L;
    run.MahalD2 = 9.87654L;
    run.MahalDF = 2;
    run.MahalP = 0.0071738L;
    return run;
}

struct GoldenCase {
    const char* name;
    AnalysisRun (*makeRun)();
    ReportOptions options;
    char decimalSeparator;
    const char* expectedFile;
};

const GoldenCase kGoldenCases[] = {
    { "DeviationsPlain", DeviationsPlainRun, Options(1, 0, 4, { "Referred after a fall." }), '.',
        "report_deviations_plain.txt" },
    { "DeviationsBonferroni", DeviationsBonferroniRun, Options(1, 1, 0, { "one", "two", "three" }), '.',
        "report_deviations_bonferroni.txt" },
    { "PairwisePlain", PairwisePlainRun, Options(0, 0, 1, {}), '.', "report_pairwise_plain.txt" },
    { "PairwiseBonferroniComma", PairwiseBonferroniRun, Options(0, 1, 6, { "Seen twice, 2.5 years apart." }),
        ',', "report_pairwise_bonferroni_comma.txt" },
};

// The view's lines after a report of the run is appended to them.
ReportLines WithReport(ReportLines lines, const AnalysisRun& run, const ReportOptions& options)
{
    const ReportLines report = WriteReport(run, options, !lines.empty());
    lines.insert(lines.end(), report.begin(), report.end());
    return lines;
}

class ReportWritersGolden : public ::testing::TestWithParam<GoldenCase> { };

TEST_P(ReportWritersGolden, FirstReportInTheViewMatchesTheExpectedFile)
{
    const GoldenCase& c = GetParam();
    DecimalSeparatorScope separator(c.decimalSeparator);
    EXPECT_TRUE(SameLines(WithReport({}, c.makeRun(), c.options), ReadExpectedLines(c.expectedFile)));
}

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportWritersGolden, ::testing::ValuesIn(kGoldenCases),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

// The worked figures of the layout rules, checked by hand against the
// expected files so that those files are known to be right where the rules
// give a line outright.
TEST(ReportWriters, ExpectedFilesHoldTheWorkedExampleLines)
{
    const ReportLines plain = ReadExpectedLines("report_deviations_plain.txt");
    const ReportLines bonferroni = ReadExpectedLines("report_deviations_bonferroni.txt");
    const auto holds = [](const ReportLines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(holds(plain,
        " Immediate Memory Index       :             85        (  75  to    95 )           "
        "15.9     "));
    EXPECT_TRUE(holds(plain,
        " IM minus Mean :         -10.3      (   -19.8  to    -0.7   )           0.0174      "
        "        0.0349"));
    EXPECT_TRUE(holds(plain, " Chi-square = 7.500 on   5 df,  p value = 0.18603"));
    EXPECT_TRUE(holds(plain,
        " Percentage of normative population expected to exhibit a more unusual profile = "
        "18.603% "));
    EXPECT_TRUE(holds(bonferroni,
        " Language Index               :             --        (  --  to    -- )      "
        "       --   "));
}

TEST(ReportWriters, SecondReportFollowsTheFirstAfterTheSeparator)
{
    const AnalysisRun first = DeviationsPlainRun();
    const AnalysisRun second = DeviationsBonferroniRun();
    const ReportLines lines
        = WithReport(WithReport({}, first, kGoldenCases[0].options), second, kGoldenCases[1].options);

    ReportLines expected = ReadExpectedLines("report_deviations_plain.txt");
    for (const char* separatorLine : { "", "", "", "", "" })
        expected.emplace_back(separatorLine);
    expected[expected.size() - 2] = std::string(103, '-');
    const ReportLines secondReport = ReadExpectedLines("report_deviations_bonferroni.txt");
    expected.insert(expected.end(), secondReport.begin(), secondReport.end());
    EXPECT_TRUE(SameLines(lines, expected));
}

// Text the user typed into an otherwise empty view also sets the new report
// off with the separator; the typed line itself is left alone.
TEST(ReportInputs, TextAlreadyInTheViewGetsTheSeparator)
{
    ReportLines lines { "typed by the user" };
    AppendReportInputs(lines, true, ReportOptions {});
    const ReportLines start(lines.begin(), lines.begin() + 7);
    EXPECT_EQ(start, (ReportLines { "typed by the user", "", "", "", std::string(103, '-'), "", "" }));
    EXPECT_EQ(lines[7], AppTitle);
}

TEST(ReportInputs, WithoutNotesInputsFollowTheCitationBlankLine)
{
    ReportLines lines;
    AppendReportInputs(lines, false, ReportOptions {});
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[5], CitationLine2);
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], " INPUTS:");
}

// The criterion wording for each worksheet item: the low-score line, then
// the percentage line after the large-difference line.
TEST(ReportInputs, CriterionLinesFollowTheChosenItem)
{
    const char* const percentages[] = { "25%", "15.87%", "15%", "10%", "5%", "2%", "1%" };
    for (int c = 0; c < kCriterionCount; ++c) {
        SCOPED_TRACE(c);
        ReportOptions options;
        options.RadioGroup1 = c;
        ReportLines lines;
        AppendReportInputs(lines, false, options);
        const std::string pct = percentages[c];
        const std::string lowLine = lines[lines.size() - 6];
        EXPECT_NE(lowLine.find("less than " + pct + " of"), std::string::npos);
        EXPECT_EQ(lines[lines.size() - 3], "          " + pct + " of the population, regardless of sign.");
    }
}

} // namespace
} // namespace kelvane
