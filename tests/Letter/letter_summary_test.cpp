// The letter's summary, compared line by line with sentences whose figures
// were read off the report of the same Compute (quoted beside each case),
// and the descriptor of every band's edges.
#include "Letter/LetterSummary.h"
#include "Letter/StandardScoreDescriptor.h"
#include "kelvane/Analysis.h"
#include "numfmt/NumberFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane {
namespace {

// One row of the band table: a score, the descriptor expected for it, and a reason that appears
// only in the message of a failing row.
struct DescriptorCase {
    extended score; // from literals, so that the software model's build takes them too
    const char* descriptor;
    const char* why;
};

// Tries every band at its lowest and highest whole score, and several boundaries at decimals too.
// The band follows the score as rounded to a whole number, not the raw value: 69.49 counts as 69
// and stays exceptionally low, while 69.5 counts as 70 and is already below average.
TEST(StandardScoreDescriptor, EveryBandEdgeAndTheRoundingOfDecimals)
{
    // A score ending in .5 is exact in binary, so those rows test a true half, which must go up.
    // 109.499 lies just under one and must stay with 109 in the average band.
    const DescriptorCase cases[] = {
        { 40, "exceptionally low", "the lowest score the worksheet takes" },
        { 69, "exceptionally low", "<= 69" },
        { 69.49L, "exceptionally low", "the report prints 69" },
        { 69.5L, "below average", "the report prints 70" },
        { 70, "below average", "70-79" },
        { 79, "below average", "70-79" },
        { 79.4L, "below average", "the report prints 79" },
        { 79.5L, "low average", "the report prints 80" },
        { 80, "low average", "80-89" },
        { 89, "low average", "80-89" },
        { 89.5L, "average", "the report prints 90" },
        { 90, "average", "90-109" },
        { 100, "average", "the mean" },
        { 109, "average", "90-109" },
        { 109.499L, "average", "the report prints 109" },
        { 109.5L, "high average", "the report prints 110" },
        { 110, "high average", "110-119" },
        { 119, "high average", "110-119" },
        { 120, "above average", "120-129" },
        { 129, "above average", "120-129" },
        { 129.5L, "exceptionally high", "the report prints 130" },
        { 130, "exceptionally high", ">= 130" },
        { 160, "exceptionally high", "the highest score the worksheet takes" },
    };
    // EXPECT_EQ lets the loop go on after a failure, so one run shows every band edge that has
    // moved.
    for (const DescriptorCase& c : cases)
        EXPECT_EQ(StandardScoreDescriptor(c.score), c.descriptor) << c.score << ": " << c.why;
}

// Runs a whole Compute and writes its summary, so the tests cover the analysis and the wording
// together. The scores stand in the order Immediate Memory, Visuospatial/Constructional, Language,
// Attention, Delayed Memory, Total Scale. A deviations value of 0 compares the Indexes in pairs
// and 1 compares each with the case's mean; a bonferroni value of 1 applies the correction. The
// criterion is a choice's position, not a percentage: the cases below use 4 for 5% and 0 for 25%.
std::vector<std::string> SummaryOf(
    const ScoreTexts& scores, int deviations, int bonferroni, int criterion, char decimalSeparator = '.')
{
    ComputeRequest request;
    request.scores = scores;
    request.options.Pairs_vs_Deviations = deviations;
    request.options.Bonferroni = bonferroni;
    request.options.RadioGroup1 = criterion;
    request.decimalSeparator = decimalSeparator;
    const ComputeResult result = Compute(request);
    // A fatal ASSERT_ returns without a value, which a function returning a vector cannot do,
    // hence EXPECT_ here.
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    // The separator is given twice: Compute gets it in the request, while the writer has no
    // parameter for it and works under this scope. The scope needs a name, because an unnamed
    // temporary would be destroyed before the next statement writes the summary.
    const DecimalSeparatorScope separator(decimalSeparator);
    return WriteLetterSummary(*result.run, result.options);
}

// Compares paragraph by paragraph, so a failure names the one that differs instead of printing two
// whole letters.
void ExpectSameLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected)
{
    // The sizes must agree before the loop indexes both vectors with the same k. A fatal failure
    // here leaves only this helper; the calling test carries on with its next statement.
    ASSERT_EQ(actual.size(), expected.size());
    // The paragraph number in a failure counts from 1 within the vectors passed in, so for a slice
    // of a summary it is not the position in the letter.
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(actual[k], expected[k]) << "paragraph " << k + 1;
}

// The first paragraph of a summary. It holds no figures, so the cases with a decimal point and
// with a decimal comma share it.
const char kIndexesLead[]
    = "Index scores, with their percentile ranks and the descriptors of the uniform labelling system for "
      "standard scores:";

// Checks all eleven paragraphs. Five Indexes give 5 * 4 / 2 = 10 pairs; the Total Scale Index
// takes part in none of them, nor in the count of low scores. Immediate Memory is 30 points below
// each of the other four, yet only its difference from Delayed Memory is abnormal, so abnormality
// depends on the pair and not on the size of the gap alone.
TEST(LetterSummary, PairwiseWithOneLowScoreAndOneAbnormalDifference)
{
    // The report (tests/data/e2e_pairwise_twice.txt, first report): IM 70,
    // PR 2.3; 1 low score, 17.96%; IM minus DM -30, 2.007 regardless of sign,
    // p 0.000; 1 abnormal difference, 28.15%; chi-square 7.430 on 5 df,
    // p 0.19059, 19.059%.
    ExpectSameLines(SummaryOf({ "70", "100", "100", "100", "100", "95" }, 0, 0, 4),
        { kIndexesLead, "Immediate Memory Index: score 70 (percentile rank 2.3), below average.",
            "Visuospatial/Constructional Index: score 100 (percentile rank 50.0), average.",
            "Language Index: score 100 (percentile rank 50.0), average.",
            "Attention Index: score 100 (percentile rank 50.0), average.",
            "Delayed Memory Index: score 100 (percentile rank 50.0), average.",
            "Total Scale Index: score 95 (percentile rank 36.9), average.",
            "1 of the 5 Index scores is abnormally low (a score exhibited by less than 5% of the population; "
            "the "
            "Total Scale Index is not counted): the Immediate Memory Index. 17.96% of the normative "
            "population "
            "is expected to have this number or more of abnormally low scores.",
            "Pairwise differences between the Index scores: 1 of the 10 differences is abnormal (a "
            "difference "
            "exhibited by less than 5% of the population, regardless of sign). 28.15% of the normative "
            "population is expected to have this number or more of abnormal differences.",
            "Differences both reliable (two-tailed p < .05) and abnormal: the Immediate Memory Index is 30 "
            "points "
            "lower than the Delayed Memory Index (2.007% of the population have a larger difference, "
            "regardless "
            "of sign).",
            "The profile as a whole (Mahalanobis distance): chi-square = 7.430 on 5 df, p = 0.19059; 19.059% "
            "of "
            "the normative population is expected to have a more unusual profile." });
}

// The mean leaves out the Total Scale Index: (60 + 100 + 112 + 104 + 80) / 5 = 91.2. Hence
// Immediate Memory lies 91.2 - 60 = 31.2 below it and Language 112 - 91.2 = 20.8 above. Delayed
// Memory, 11.2 below, is reliable but not abnormal, so the list of deviations that are both must
// not name it.
TEST(LetterSummary, DeviationsReliableAndAbnormalLeaveOutThoseOnlyOneOrTheOther)
{
    // The report: mean 91.20; two-tailed p IM 0.0000, La 0.0001, DM 0.0420
    // (reliable, not abnormal: 24.61); regardless of sign IM 0.11, La 4.50;
    // 2 abnormal deviations, 4.02%; chi-square 13.113 on 5 df, p 0.02234.
    const std::vector<std::string> summary = SummaryOf({ "60", "100", "112", "104", "80", "88" }, 1, 0, 4);
    // The end of the range is exclusive: this takes elements 1 to 6, one paragraph for each Index,
    // and leaves out the lead at 0.
    ExpectSameLines(std::vector<std::string>(summary.begin() + 1, summary.begin() + 7),
        { "Immediate Memory Index: score 60 (percentile rank 0.4), exceptionally low.",
            "Visuospatial/Constructional Index: score 100 (percentile rank 50.0), average.",
            "Language Index: score 112 (percentile rank 78.8), high average.",
            "Attention Index: score 104 (percentile rank 60.5), average.",
            "Delayed Memory Index: score 80 (percentile rank 9.1), low average.",
            "Total Scale Index: score 88 (percentile rank 21.2), low average." });
    // Element 7, the count of low scores, is passed over; the rest are the abnormal deviations,
    // those both reliable and abnormal, and the profile as a whole.
    ExpectSameLines(std::vector<std::string>(summary.begin() + 8, summary.end()),
        { "Deviations of the Index scores from the case's mean Index score (91.20): 2 of the 5 deviations "
          "are "
          "abnormal (a deviation exhibited by less than 5% of the population, regardless of sign). 4.02% of "
          "the normative population is expected to have this number or more of abnormal deviations.",
            "Deviations both reliable (two-tailed p < .05) and abnormal: the Immediate Memory Index lies "
            "31.2 "
            "points below the mean (0.11% of the population have a larger deviation, regardless of sign) and "
            "the Language Index lies 20.8 points above the mean (4.50% of the population have a larger "
            "deviation, regardless of sign).",
            "The profile as a whole (Mahalanobis distance): chi-square = 13.113 on 5 df, p = 0.02234; 2.234% "
            "of "
            "the normative population is expected to have a more unusual profile." });
}

// Without a Language score, four Indexes remain: 4 * 3 / 2 = 6 pairs and 4 degrees of freedom,
// while the Language paragraph stays in its place and says that no score was given. Attention
// minus Delayed Memory is 104 - 75 = 29 points, but 8,748% is above the 5% criterion, so only
// three of the reliable differences are listed. The comma must reach every figure, percentile
// ranks and p values included, although the ".05" in the fixed wording keeps its point.
TEST(LetterSummary, BonferroniMissingIndexAndDecimalComma)
{
    // The report (pairwise, Bonferroni, 5%, decimal comma): La not given; 2
    // low scores, 3,73%; two-tailed "p < .05" and regardless of sign IM-VC
    // 0,086, IM-At 0,741, VC-DM 0,851, At-DM 8,748 (not abnormal); 3
    // abnormal differences, 2,13%; chi-square 13,111 on 4 df, p 0,01075.
    ExpectSameLines(SummaryOf({ "60", "120", "", "104", "75", "88" }, 0, 1, 4, ','),
        { kIndexesLead, "Immediate Memory Index: score 60 (percentile rank 0,4), exceptionally low.",
            "Visuospatial/Constructional Index: score 120 (percentile rank 90,9), above average.",
            "Language Index: no score given.", "Attention Index: score 104 (percentile rank 60,5), average.",
            "Delayed Memory Index: score 75 (percentile rank 4,8), below average.",
            "Total Scale Index: score 88 (percentile rank 21,2), low average.",
            "2 of the 4 Index scores are abnormally low (a score exhibited by less than 5% of the "
            "population; the "
            "Total Scale Index is not counted): the Immediate Memory Index and the Delayed Memory Index. "
            "3,73% of "
            "the normative population is expected to have this number or more of abnormally low scores.",
            "Pairwise differences between the Index scores: 3 of the 6 differences are abnormal (a "
            "difference "
            "exhibited by less than 5% of the population, regardless of sign). 2,13% of the normative "
            "population is expected to have this number or more of abnormal differences.",
            "Differences both reliable (two-tailed p < .05 with a sequential Bonferroni correction) and "
            "abnormal: "
            "the Immediate Memory Index is 60 points lower than the Visuospatial/Constructional Index "
            "(0,086% of "
            "the population have a larger difference, regardless of sign), the Immediate Memory Index is 44 "
            "points lower than the Attention Index (0,741% of the population have a larger difference, "
            "regardless of sign) and the Visuospatial/Constructional Index is 45 points higher than the "
            "Delayed "
            "Memory Index (0,851% of the population have a larger difference, regardless of sign).",
            "The profile as a whole (Mahalanobis distance): chi-square = 13,111 on 4 df, p = 0,01075; 1,075% "
            "of "
            "the normative population is expected to have a more unusual profile." });
}

// Covers the wording for a count of zero: "None of" in place of a number, and "100%" without
// decimals, since everyone has zero or more abnormal scores.
TEST(LetterSummary, NothingAbnormalSaysSoWithTheReportsHundredPercent)
{
    // The report (tests/data/e2e_deviations_bonferroni.txt's case, 25%):
    // 0 low scores, "Percentage = 100%"; no deviation significant or abnormal.
    const std::vector<std::string> summary = SummaryOf({ "110", "120", "", "105", "115", "112" }, 1, 1, 0);
    // Fatal, because the elements below are read by fixed index. Eleven is the lead, six Index
    // paragraphs and four paragraphs of results; the missing score does not shorten the list.
    ASSERT_EQ(summary.size(), 11u);
    EXPECT_EQ(summary[7],
        "None of the 4 Index scores is abnormally low (a score exhibited by less than 25% of the population; "
        "the Total Scale Index is not counted). 100% of the normative population is expected to have this "
        "number or more of abnormally low scores.");
    // The mean is taken over the four scores given, (110 + 120 + 105 + 115) / 4 = 112.5, and is
    // written with two decimals.
    EXPECT_EQ(summary[8],
        "Deviations of the Index scores from the case's mean Index score (112.50): none of the 4 deviations "
        "is "
        "abnormal (a deviation exhibited by less than 25% of the population, regardless of sign). 100% of "
        "the "
        "normative population is expected to have this number or more of abnormal deviations.");
    // With nothing to list, the paragraph is still written and still names the correction, so the
    // later paragraph keeps its position.
    EXPECT_EQ(summary[9],
        "None of the deviations is both reliable (two-tailed p < .05 with a sequential Bonferroni "
        "correction) "
        "and abnormal.");
}

} // namespace
} // namespace kelvane
