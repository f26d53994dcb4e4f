/*
 * Turns the figures of a finished run into sentences for a letter. WriteLetterSummary hands one
 * vector to the Add functions in turn, and each appends its paragraphs, so the order of the calls
 * is the order on the page. Nothing is tested anew except reliability, where the options choose
 * between a stored flag and a comparison with .05; counts, base rates and abnormality come from
 * the run record. The small text helpers keep the wording alike from one paragraph to the next.
 */
#include "Letter/LetterSummary.h"

#include "Letter/StandardScoreDescriptor.h"
#include "TemplateForm/core/WorksheetCaptions.h"
#include "kelvane/CaseOptions.h"
#include "numfmt/NumberFormat.h"

#include <cctype>
#include <cmath>

namespace kelvane {
namespace {

// The Index's name as the worksheet's field caption gives it, without
// " score:": "Visuospatial/Constructional Index".
std::string IndexName(int index)
{
    // Indexes count from 1 as in the run record, the captions from 0. The ending is cut by length
    // without a look at it, so each caption used here has to end in " score:".
    const std::string& caption = kScoreFieldCaptions[static_cast<std::size_t>(index - 1)];
    constexpr std::string_view kCaptionEnd = " score:";
    return caption.substr(0, caption.size() - kCaptionEnd.size());
}

// "A", "A and B", "A, B and C".
std::string JoinedList(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0)
            text += k + 1 == items.size() ? " and " : ", ";
        text += items[k];
    }
    return text;
}

// "none of the 5 Index scores is", "1 of the 5 Index scores is", "2 of the
// 10 differences are".
std::string CountOf(int count, int total, const std::string& things)
{
    return (count == 0 ? std::string("none") : std::to_string(count)) + " of the " + std::to_string(total)
        + " " + things + (count > 1 ? " are" : " is");
}

// The percentage of the criterion's row, as the report's options state it.
std::string CriterionText(const ReportOptions& options)
{
    return CriterionPercentText(options.RadioGroup1) + "%";
}

// The report's "Percentage = " figure: 100% when nothing was counted.
std::string BaseRateText(int count, extended percent)
{
    return count == 0 ? std::string("100%") : Format("%.2f%%", { percent });
}

// Has to follow the same option as the reliability tests in AddDeviations and AddDifferences, or
// the sentence would name a criterion that was not applied.
std::string ReliableText(const ReportOptions& options)
{
    return options.Bonferroni == 1 ? "reliable (two-tailed p < .05 with a sequential Bonferroni correction)"
                                   : "reliable (two-tailed p < .05)";
}

// Adds up the flags of the profile's Indexes. The result is the total in "of the 5 Index scores"
// and the basis for the number of pairs.
int ProfileIndexesGiven(const AnalysisRun& run)
{
    int given = 0;
    for (int i = 1; i <= kProfileIndexCount; ++i)
        given += run.required[i];
    return given;
}

void AddIndexScores(std::vector<std::string>& summary, const AnalysisRun& run)
{
    summary.emplace_back("Index scores, with their percentile ranks and the descriptors of the uniform "
                         "labelling system for standard scores:");
    // Runs to kIndexCount, whereas the counts and lists in the later paragraphs stop at
    // kProfileIndexCount.
    for (int i = 1; i <= kIndexCount; ++i) {
        if (!run.required[i]) {
            summary.push_back(IndexName(i) + ": no score given.");
            continue;
        }
        summary.push_back(IndexName(i) + ": "
            + Format("score %.0f (percentile rank %.1f), ", { run.Scores_vec[i], run.PR_vec[i] })
            + std::string(StandardScoreDescriptor(run.Scores_vec[i])) + ".");
    }
}

void AddLowScores(std::vector<std::string>& summary, const AnalysisRun& run, const ReportOptions& options)
{
    // The names come from the flags in run.abnormal, while the number in the sentence is run.kLow;
    // the two must describe the same scores.
    std::vector<std::string> low;
    for (int i = 1; i <= kProfileIndexCount; ++i)
        if (run.abnormal.low[i])
            low.push_back("the " + IndexName(i));
    std::string sentence = CountOf(run.kLow, ProfileIndexesGiven(run), "Index scores")
        + " abnormally low (a score exhibited by less than " + CriterionText(options)
        + " of the population; the Total Scale Index is not counted)";
    sentence += low.empty() ? "." : ": " + JoinedList(low) + ".";
    // CountOf starts in lower case because it also stands inside sentences; here it opens one, so
    // "none of" becomes "None of" and a digit stays as it is. The cast is there because toupper is
    // undefined for negative values.
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    summary.push_back(sentence + " " + BaseRateText(run.kLow, run.pctLow)
        + " of the normative population is expected to have this number or more of abnormally low scores.");
}

// Adds two paragraphs. The first counts the abnormal deviations; the second names those that are
// also reliable, so it can list fewer than the first counts.
void AddDeviations(std::vector<std::string>& summary, const AnalysisRun& run, const ReportOptions& options)
{
    summary.push_back("Deviations of the Index scores from the case's mean Index score ("
        + Format("%.2f", { run.CaseMean }) + "): " + CountOf(run.kDev, ProfileIndexesGiven(run), "deviations")
        + " abnormal (a deviation exhibited by less than " + CriterionText(options)
        + " of the population, regardless of sign). " + BaseRateText(run.kDev, run.pctDev)
        + " of the normative population is expected to have this number or more of abnormal deviations.");
    std::vector<std::string> found;
    for (int i = 1; i <= kProfileIndexCount; ++i) {
        // With the correction the run's own flag decides; without it the two-tailed probability is
        // compared with .05, and exactly .05 is not reliable.
        const bool reliable = options.Bonferroni == 1 ? run.DevSig2_vec[i] : run.DevP2_vec[i] < 0.05L;
        if (!run.required[i] || !reliable || !run.abnormal.deviation[i])
            continue;
        // The sign is told in words, so the number is printed without it: -12.3 reads "12.3 points
        // below".
        found.push_back("the " + IndexName(i) + " lies " + Format("%.1f", { fabs(run.Dev_vec[i]) })
            + (run.Dev_vec[i] < 0 ? " points below" : " points above") + " the mean ("
            + Format("%.2f%%", { run.DevAbn2_vec[i] })
            + " of the population have a larger deviation, regardless of sign)");
    }
    const std::string both = ReliableText(options) + " and abnormal";
    summary.push_back(found.empty() ? "None of the deviations is both " + both + "."
                                    : "Deviations both " + both + ": " + JoinedList(found) + ".");
}

void AddDifferences(std::vector<std::string>& summary, const AnalysisRun& run, const ReportOptions& options)
{
    const int given = ProfileIndexesGiven(run);
    // Each pair of given Indexes counts once: 5 given make 5 * 4 / 2 = 10 differences, 4 make 6,
    // and one or none makes 0.
    summary.push_back("Pairwise differences between the Index scores: "
        + CountOf(run.kPair, given * (given - 1) / 2, "differences")
        + " abnormal (a difference exhibited by less than " + CriterionText(options)
        + " of the population, regardless of sign). " + BaseRateText(run.kPair, run.pctPair)
        + " of the normative population is expected to have this number or more of abnormal differences.");
    std::vector<std::string> found;
    // Starting i at j + 1 visits each pair once and never compares an Index with itself.
    for (int j = 1; j < kProfileIndexCount; ++j)
        for (int i = j + 1; i <= kProfileIndexCount; ++i) {
            // Pair j < i: the difference score j minus score i at [i, j], its
            // one-tailed probability and percentage at [j, i].
            const bool reliable
                = options.Bonferroni == 1 ? run.PairSig2_mat(j, i) : 2 * run.PairRel_mat(j, i) < 0.05L;
            // The probability above is doubled because the matrix holds a one-tailed value: .03
            // becomes .06 and is not reliable. DevP2_vec in AddDeviations is compared without
            // doubling.
            if (!reliable || !run.abnormal.pair(j, i))
                continue;
            // The subscripts are the reverse of those for the probabilities. Swapping them would
            // read a percentage as a difference. As the value is score j minus score i, -14 reads
            // "14 points lower" with Index j named first.
            const extended difference = run.PairAbn_mat(i, j);
            found.push_back("the " + IndexName(j) + " is " + Format("%.0f", { fabs(difference) })
                + (difference < 0 ? " points lower" : " points higher") + " than the " + IndexName(i) + " ("
                + Format("%.3f%%", { 2 * run.PairAbn_mat(j, i) })
                + " of the population have a larger difference, regardless of sign)");
        }
    const std::string both = ReliableText(options) + " and abnormal";
    summary.push_back(found.empty() ? "None of the differences is both " + both + "."
                                    : "Differences both " + both + ": " + JoinedList(found) + ".");
}

void AddMahalanobis(std::vector<std::string>& summary, const AnalysisRun& run)
{
    // MahalP is a proportion and appears twice, as p and times 100 as the percentage: .03120 also
    // gives 3.120%.
    summary.push_back(
        Format("The profile as a whole (Mahalanobis distance): chi-square = %.3f on %d df, p = %.5f; "
               "%.3f%% of the normative population is expected to have a more unusual profile.",
            { run.MahalD2, run.MahalDF, run.MahalP, 100 * run.MahalP }));
}

} // namespace

// The result is never empty, because AddIndexScores always adds its opening line. The document
// writers rely on this: a report with a summary gets a numbered heading.
std::vector<std::string> WriteLetterSummary(const AnalysisRun& run, const ReportOptions& options)
{
    std::vector<std::string> summary;
    AddIndexScores(summary, run);
    AddLowScores(summary, run, options);
    // A report covers either deviations or differences; any value other than 1 selects the
    // differences.
    if (options.Pairs_vs_Deviations == 1)
        AddDeviations(summary, run, options);
    else
        AddDifferences(summary, run, options);
    AddMahalanobis(summary, run);
    return summary;
}

} // namespace kelvane
