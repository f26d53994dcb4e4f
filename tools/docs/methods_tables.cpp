// Prints the generated blocks of docs/methods.md, the methods notes: the
// normative model's constants, the random source's constants and a worked
// example computed by the program's own Compute. Each block is framed by
// "<!-- generated:NAME -->" and "<!-- end:NAME -->" lines;
// tools/docs/methods-tables puts them into the notes, and a test fails when the notes hold
// other figures than the code computes.
#include "Metrics_Papers/ScoreEntry.h"
#include "Metrics_Papers/abnormality.h"
#include "Metrics_Papers/base_rates/base_rates.h"
#include "Metrics_Papers/base_rates/simulated_profile.h"
#include "Metrics_Papers/normal_integral.h"
#include "Metrics_Papers/reliability.h"
#include "Metrics_Papers/score_limits.h"
#include "TemplateForm/core/ComputationStage.h"
#include "TemplateForm/core/NormativeModel.h"
#include "distrib/Distributions.h"
#include "distrib/NormalAttempt.h"
#include "distrib/Tolerance.h"
#include "distrib/UniformStep.h"
#include "kelvane/Analysis.h"
#include "kelvane/CaseOptions.h"
#include "matrix_handling/matrix_handling.h"
#include "platform/Platform.h"
#include "settings/Settings.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvane {
namespace {

// The example case of the notes: one person's six Index scores, computed
// under the worksheet's default options (deviations, no correction, 5%).
const std::array<std::string, kIndexCount> kExampleScores { "70", "105", "90", "108", "78", "88" };
// Slot 0 is empty so that the names are indexed from 1, like the model's vectors and
// kIndexAbbreviations. kExampleScores starts at 0 instead, so loops that use both read
// kExampleScores[i - 1].
const std::array<const char*, kIndexCount + 1> kIndexNames { "", "Immediate Memory",
    "Visuospatial/Constructional", "Language", "Attention", "Delayed Memory", "Total Scale" };

// Formats through "%Lf", so the value is rounded to the given decimals, not cut. Fixed(-0.00004,
// 4) first gives "-0.0000" and returns "0.0000", while "-0.5" keeps its sign because of the 5.
// Text longer than 63 characters would be truncated by snprintf.
std::string Fixed(extended value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
    std::string result = text;
    // A value that rounds to zero is shown without a sign.
    if (result.front() == '-' && result.find_first_not_of("-0.") == std::string::npos)
        result.erase(0, 1);
    return result;
}

// Reads the text back and accepts it when the relative error is at most 1e-15. That is loose
// enough for a constant stored as a double: 0.1 is off by about 5.5e-18, against a tolerance of
// 1e-16. The 1e-30 floor keeps the tolerance above zero when the value itself is zero.
bool HoldsValue(const std::string& text, extended value)
{
    return std::fabs(std::stold(text) - value) <= 1e-15L * std::fmax(1e-30L, std::fabs(value));
}

// The shortest text that holds the value to within the rounding of a long
// double, so that constants appear as they are written: fixed-point with up
// to 12 decimals, or "a × 10⁻ⁿ" for small values such as tolerances.
std::string Exact(extended value)
{
    // Zero needs its own test, or it would go to the scientific branch; here it returns "0" on the
    // first pass.
    if (value == 0 || std::fabs(value) >= 1e-3L) {
        // Tries the fewest decimals first, so the first text that reads back correctly is the
        // shortest: 0.975 fails as "1", "1.0" and "0.98" (or "0.97") and returns "0.975". A value
        // with no short form is returned at 12 decimals without passing the test, as 1/3 is with
        // "0.333333333333".
        for (int decimals = 0; decimals <= 12; ++decimals) {
            const std::string text = Fixed(value, decimals);
            if (HoldsValue(text, value) || decimals == 12)
                return text;
        }
    }
    // The same search with significant digits: 0 digits after the point, then 1, and so on. The
    // pass with 19 digits returns its text whether or not it reads back, so the search always ends
    // with a result.
    for (int digits = 0; digits < 20; ++digits) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*Le", digits, value);
        if (!HoldsValue(text, value) && digits < 19)
            continue;
        const std::string scientific = text;
        // Splits printf's form at the 'e' and rebuilds the exponent in superscripts: "1e-10"
        // becomes "1 × 10⁻¹⁰". Going through stoi drops the padding zero, so "1e-05" ends in "⁻⁵"
        // and not in "⁻⁰⁵".
        const std::size_t e = scientific.find('e');
        const int exponent = std::stoi(scientific.substr(e + 1));
        static const char* const kSuperscripts[] = { "⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹" };
        std::string power = exponent < 0 ? "⁻" : "";
        for (const char digit : std::to_string(std::abs(exponent)))
            power += kSuperscripts[digit - '0'];
        return scientific.substr(0, e) + " × 10" + power;
    }
    return Fixed(value, 12);
}

// A probability to five decimals, or in scientific notation when so small
// that five decimals would show only zeros.
std::string Probability(extended value)
{
    // The switch is at 0.0001: 0.00012 prints as "0.00012", but 0.00004 prints as "4.00e-05" and
    // so keeps three significant digits.
    if (value >= 0.0001L)
        return Fixed(value, 5);
    char text[64];
    std::snprintf(text, sizeof text, "%.2Le", value);
    return text;
}

// Uses Exact, so a percentage carries no padding: 5 gives "5%" and 0.5 gives "0.5%".
std::string Percent(extended value)
{
    return Exact(value) + "%";
}

// A Markdown pipe table; the first row is the header.
std::string Table(const std::vector<std::vector<std::string>>& rows, const std::string& alignment)
{
    // Cells are written as they are, so a caller that needs a literal bar in a cell must escape
    // it, as the headings with \|d\| do.
    std::ostringstream out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out << '|';
        for (const std::string& cell : rows[r])
            out << ' ' << cell << " |";
        out << '\n';
        // Markdown wants the alignment row directly below the header. Its width comes from the
        // alignment string, one letter per column, so that string must grow with the header; 'l'
        // means left and any other letter right.
        if (r == 0) {
            out << '|';
            for (const char a : alignment)
                out << (a == 'l' ? " :--- |" : " ---: |");
            out << '\n';
        }
    }
    return out.str();
}

// The content must end with a newline, or the end marker would land on the last line of the block
// instead of on a line of its own.
void Block(const std::string& name, const std::string& content)
{
    std::cout << "<!-- generated:" << name << " -->\n" << content << "<!-- end:" << name << " -->\n";
}

// Catches the messages the checks show instead of showing them.
class CollectingPlatform final : public Platform {
public:
    void ShowMessage(MessageKind, const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string&) override { return false; }
    void Beep() override { }
    void SetBusyCursor(bool) override { }

    // Texts in the order shown. The message kind is dropped, since ValidRange needs only the
    // wording.
    std::vector<std::string> messages;
};

// The valid range of an Index as the score check states it in its warning,
// confirmed at both ends: the ends are accepted, just beyond them refused.
std::string ValidRange(int index)
{
    // The platform is declared before the scope that refers to it, so it is destroyed after it;
    // swapping the two lines would leave the scope with a dead object at its end.
    CollectingPlatform platform;
    const PlatformScope scope(platform);
    // A score of -1e9 is far outside a sensible range, so the check refuses it and states the
    // limits in its warning. The return value is not needed here.
    CheckIndexRange(index, "", -1e9);
    // The warning's last line: "The valid range for RBANS ... scores is LOW to HIGH ".
    const std::string message = platform.messages.size() == 1 ? platform.messages[0] : "";
    // Searches from the end, because the range closes the message and the same words might occur
    // earlier. With no message, or more than one, the text is empty, both searches fail and the
    // function throws.
    const std::size_t is = message.rfind(" is ");
    const std::size_t to = message.rfind(" to ");
    if (is == std::string::npos || to == std::string::npos || to < is)
        throw std::runtime_error("no range stated for Index " + std::to_string(index));
    // For a text ending in "is 40 to 160 ", the low end starts 4 characters after " is " begins
    // and stops where " to " begins. The high end starts 4 after " to " and runs to the last
    // character that is not a blank, which drops the trailing space.
    const std::string low = message.substr(is + 4, to - is - 4);
    const std::string high = message.substr(to + 4, message.find_last_not_of(' ') - to - 3);
    const double lowest = std::stod(low);
    const double highest = std::stod(high);
    // The refused calls may add more warnings to the collector, which does no harm since the range
    // text has already been copied out. The step of 0.001 means that a limit misstated by less
    // than that could go unnoticed.
    if (!CheckIndexRange(index, "", lowest) || !CheckIndexRange(index, "", highest)
        || CheckIndexRange(index, "", lowest - 0.001) || CheckIndexRange(index, "", highest + 0.001))
        throw std::runtime_error(
            "the stated range of Index " + std::to_string(index) + " is not the checked one");
    // Returns the ends as the warning words them, not reformatted from the parsed numbers.
    return low + " to " + high;
}

void PrintCitation()
{
    Block("citation", "> " + CitationText() + "\n");
}

void PrintIndexes(const NormativeModel& model)
{
    tVector sem;
    // Fills sem from the model's SDs and reliabilities for all kIndexCount entries, the Total
    // Scale included; the rows below read it from index 1.
    sem_vector(kIndexCount, model.SDs_vec, model.rels_vec, sem);
    std::vector<std::vector<std::string>> rows { { "Index", "Mean", "SD", "Reliability r",
        "SEM = SD √(1 − r)", "Valid scores" } };
    for (int i = 1; i <= kIndexCount; ++i)
        rows.push_back(
            { std::string(kIndexNames[i]) + " (" + kIndexAbbreviations[i] + ")", Exact(model.Means_vec[i]),
                Exact(model.SDs_vec[i]), Exact(model.rels_vec[i]), Fixed(sem[i], 4), ValidRange(i) });
    Block("indexes", Table(rows, "lrrrrr"));
}

void PrintCorrelations(const NormativeModel& model)
{
    // The empty first cell stands above the column of row labels. The whole matrix is printed,
    // both triangles and the diagonal, so the alignment string needs one letter more than there
    // are Indexes.
    std::vector<std::vector<std::string>> rows { { "" } };
    for (int j = 1; j <= kIndexCount; ++j)
        rows[0].push_back(kIndexAbbreviations[j]);
    for (int i = 1; i <= kIndexCount; ++i) {
        std::vector<std::string> row { kIndexAbbreviations[i] };
        for (int j = 1; j <= kIndexCount; ++j)
            row.push_back(Exact(model.Corr_mat(i, j)));
        rows.push_back(row);
    }
    Block("correlations", Table(rows, "lrrrrrr"));
}

// The constants a reader can find in the test manual, one per row, with an
// empty column to note the manual's value in.
void PrintChecklist(const NormativeModel& model)
{
    std::vector<std::vector<std::string>> rows { { "What to compare", "Kelvane holds", "Your manual" } };
    // One row speaks for all Indexes but reads entry 1, and the SD row does the same. This is
    // right only as long as the model gives every Index the same mean and SD.
    rows.push_back({ "Mean of every Index score", Exact(model.Means_vec[1]), "" });
    rows.push_back({ "SD of every Index score", Exact(model.SDs_vec[1]), "" });
    for (int i = 1; i <= kIndexCount; ++i)
        rows.push_back({ std::string("Reliability of ") + kIndexNames[i], Exact(model.rels_vec[i]), "" });
    // Starting j at i + 1 lists each pair once and skips the diagonal; six Indexes give 15 rows.
    for (int i = 1; i <= kIndexCount; ++i)
        for (int j = i + 1; j <= kIndexCount; ++j)
            rows.push_back(
                { std::string("Correlation of ") + kIndexAbbreviations[i] + " and " + kIndexAbbreviations[j],
                    Exact(model.Corr_mat(i, j)), "" });
    for (int i = 1; i <= kIndexCount; ++i)
        rows.push_back({ std::string("Lowest and highest ") + kIndexNames[i] + " score", ValidRange(i), "" });
    Block("checklist", Table(rows, "lrl"));
}

void PrintCriteria(const NormativeModel& model)
{
    const tNormal_distribution normal(0, 1);
    std::vector<std::vector<std::string>> rows { { "Criterion", "Low-score cut-off c", "100 Φ(c)",
        "Large cut-off c₂", "100 · 2 (1 − Φ(c₂))" } };
    for (int row = 0; row < kCriterionCount; ++row) {
        // CriterionTable and kCriterionPercents are parallel: the same row number must mean the
        // same criterion in both.
        const CriterionRow& c = model.CriterionTable[static_cast<std::size_t>(row)];
        // Turns the cut-offs back into percentages, so a reader can see how closely they meet the
        // criterion. A low cut-off of -1.645 gives 100 Φ = 4.9985, one tail; a large cut-off of
        // 1.96 gives 200 (1 − Φ) = 4.9996, both tails together.
        rows.push_back({ Percent(kCriterionPercents[static_cast<std::size_t>(row)]) + " of the population",
            Exact(c.low_cutoff), Fixed(100 * normal.CumulativeProbability(c.low_cutoff), 4),
            Exact(c.large_cutoff), Fixed(200 * (1 - normal.CumulativeProbability(c.large_cutoff)), 4) });
    }
    Block("criteria", Table(rows, "lrrrr"));
}

void PrintConstants(const NormativeModel& model)
{
    const tNormal_distribution normal(0, 1);
    std::vector<std::vector<std::string>> rows { { "Constant", "Value", "Used by" } };
    // The 0.975 quantile leaves 2.5% in each tail and prints as 1.9599639845.
    rows.push_back({ "z multiplier of the 95% limits of scores and of pairwise differences",
        Fixed(normal.Quantile(0.975L), 10), "score table, pairwise reliability" });
    // Deviations take their multiplier from the model's own constant, not from the quantile above,
    // so it has a separate row and is shown as it is held.
    rows.push_back(
        { "z multiplier of the 95% limits of deviations", Exact(model.Z95), "deviation reliability" });
    rows.push_back({ "Factor of the normal ordinate in the Simpson integral", Exact(std_normal_ordinate(0)),
        "p values and abnormality of deviations" });
    rows.push_back(
        { "Simulated normative profiles per Compute", std::to_string(kMonteCarloProfiles), "base rates" });
    rows.push_back({ "Generator component 1: modulus m₁, multiplier a₁",
        std::to_string(kUniformModulus1) + ", " + std::to_string(kUniformMultiplier1),
        "uniform random source" });
    rows.push_back({ "Generator component 2: modulus m₂, multiplier a₂",
        std::to_string(kUniformModulus2) + ", " + std::to_string(kUniformMultiplier2),
        "uniform random source" });
    rows.push_back({ "Start state (s₁, s₂) of the generator in each process",
        std::to_string(kUniformStartState.seed1) + ", " + std::to_string(kUniformStartState.seed2),
        "uniform random source" });
    // The scale is read off as the uniform for a combined value of 1, so the factor is not written
    // a second time here.
    rows.push_back(
        { "Scale of the combined value", Exact(UniformFromCombination(1)), "uniform random source" });
    rows.push_back({ "Half-width √(2/e) of the ratio-of-uniforms rectangle", Fixed(NormalUniformSpan(), 10),
        "normal deviates" });
    rows.push_back({ "Convergence tolerance of the gamma series and fractions", Exact(kTolerance),
        "normal and chi-square probabilities, quantiles" });
    Block("constants", Table(rows, "lrl"));
}

// The first uniforms of the stream, so that anyone can check a
// reimplementation of the generator against the program.
void PrintFirstUniforms()
{
    std::vector<std::vector<std::string>> rows { { "Step", "s₁", "s₂", "Combined value", "Uniform" } };
    UniformState state = kUniformStartState;
    for (int step = 1; step <= 3; ++step) {
        // The state advances before it is printed, so step 1 shows the state after one step. The
        // start state itself appears among the constants.
        state = NextUniformState(state);
        const std::int32_t z = UniformCombination(state);
        rows.push_back({ std::to_string(step), std::to_string(state.seed1), std::to_string(state.seed2),
            std::to_string(z), Fixed(UniformFromCombination(z), 12) });
    }
    Block("first-uniforms", Table(rows, "rrrrr"));
}

// One Compute's results together with the stream states around it. The end state lets the next
// Compute continue the stream, and both states are quoted in the notes.
struct ExampleCompute {
    // Shared ownership keeps the run alive after the ComputeResult it came from is gone.
    std::shared_ptr<const AnalysisRun> run;
    ReportLines lines;
    UniformState start;
    UniformState end;
};

// One Compute of the example case from a stream state, as every front end
// runs it.
ExampleCompute ComputeExample(UniformState start)
{
    // Fields not set here keep their defaults, which is what makes this the default-options case
    // that PrintExample describes.
    ComputeRequest request;
    request.scores = kExampleScores;
    request.start = start;
    const ComputeResult result = Compute(request);
    // A message counts as failure even if the run completed, since the notes present the example
    // as a case that computes without warnings.
    if (result.outcome != RunOutcome::Completed || !result.messages.empty())
        throw std::runtime_error("the example case did not compute");
    return { result.run, result.lines, start, result.end };
}

std::string CodeBlock(const ReportLines& lines)
{
    std::string text = "```\n";
    for (const std::string& line : lines)
        text += line + "\n";
    return text + "```\n";
}

std::string Flag(bool flagged)
{
    return flagged ? "yes" : "no";
}

// No-break spaces around "to" keep both limits on one line of a table cell.
std::string Limits(extended lower, extended upper, int decimals)
{
    return Fixed(lower, decimals) + "\u00a0to\u00a0" + Fixed(upper, decimals);
}

std::string State(UniformState state)
{
    return "(" + std::to_string(state.seed1) + ", " + std::to_string(state.seed2) + ")";
}

// Prints the example's tables and worked sentences. Most figures come from the first run; the
// second supplies only its base rates and end state. The wording and formulas in the sentences are
// fixed text, so a change to a calculation must be followed by hand here.
void PrintExample(const NormativeModel& model, const ExampleCompute& first, const ExampleCompute& second)
{
    const AnalysisRun& run = *first.run;
    // The standard errors and population SDs are worked out again from the model and the run's set
    // of given Indexes, to show the steps behind the run's results.
    const DifferenceScales scales = ScalesOfDifferences(model, run.required);
    const tVector& sem = scales.SEMs_vec;
    const tVector& seDev = scales.SEM_Diffs_Mean;
    const tVector& sdDev = scales.SD_DevMean;
    const tMatrix& sdPair = scales.SD_diff_Pairwise;
    tMatrix sePair;
    sem_of_pairwise_differences(kProfileIndexCount, sem, run.required, sePair);
    const tNormal_distribution normal(0, 1);
    const extended z975 = normal.Quantile(0.975L);
    const int m = count_required(kProfileIndexCount, run.required);
    // Takes the criterion from default-constructed options, not from the run, so it matches only
    // while ComputeExample leaves the options alone. The at() throws if the default is not a valid
    // row.
    const std::string criterion
        = Percent(kCriterionPercents.at(static_cast<std::size_t>(ReportOptions().RadioGroup1)));

    std::string scores;
    std::string arguments;
    // Builds two forms of the same scores: "IM 70, VC 105, ..." for the sentence and "70,105,..."
    // without blanks, so that it stays one command-line argument.
    for (int i = 1; i <= kIndexCount; ++i) {
        scores += (i > 1 ? ", " : "") + std::string(kIndexAbbreviations[i]) + " " + kExampleScores[i - 1];
        arguments += (i > 1 ? "," : "") + kExampleScores[i - 1];
    }
    Block("example-case",
        "The case: " + scores
            + ". Its report, as Kelvane prints it (the same text as `kelvane-report --scores " + arguments
            + "`):\n");
    Block("example-report", CodeBlock(first.lines));

    std::vector<std::vector<std::string>> rows { { "Index", "Score x", "z", "SEM", "95% limits",
        "Percentile rank" } };
    for (int i = 1; i <= kIndexCount; ++i)
        rows.push_back({ kIndexAbbreviations[i], Exact(run.Scores_vec[i]), Fixed(run.z_vec[i], 4),
            Fixed(sem[i], 4), Limits(run.Lower_vec[i], run.Upper_vec[i], 3), Fixed(run.PR_vec[i], 3) });
    Block("example-scores", Table(rows, "lrrrrr"));
    // The worked sentence is tied to index 1, IM, by its text as well as by its subscripts.
    Block("worked-scores",
        "For IM: z = (" + Exact(run.Scores_vec[1]) + " − " + Exact(model.Means_vec[1]) + ") / "
            + Exact(model.SDs_vec[1]) + " = " + Fixed(run.z_vec[1], 4) + "; SEM = " + Exact(model.SDs_vec[1])
            + " √(1 − " + Exact(model.rels_vec[1]) + ") = " + Fixed(sem[1], 4) + "; limits "
            + Exact(run.Scores_vec[1]) + " ∓ " + Fixed(z975, 6) + " × " + Fixed(sem[1], 4) + " = "
            + Limits(run.Lower_vec[1], run.Upper_vec[1], 3) + " (the report rounds them to whole points); "
            + "percentile rank 100 Φ(" + Fixed(run.z_vec[1], 4) + ") = " + Fixed(run.PR_vec[1], 3) + ".\n");

    rows = { { "Index", "Deviation d", "SE of d", "95% limits", "p one-tailed", "p two-tailed",
        "Holm, one-tailed", "Holm, two-tailed" } };
    // Stops at kProfileIndexCount: the Total Scale is not part of the profile and has no
    // deviation.
    for (int i = 1; i <= kProfileIndexCount; ++i)
        rows.push_back({ kIndexAbbreviations[i], Fixed(run.Dev_vec[i], 4), Fixed(seDev[i], 4),
            Limits(run.DevLower_vec[i], run.DevUpper_vec[i], 3), Probability(run.DevP1_vec[i]),
            Probability(run.DevP2_vec[i]), Flag(run.DevSig1_vec[i]), Flag(run.DevSig2_vec[i]) });
    Block("example-deviations", Table(rows, "lrrrrrll"));
    // With the five scores 70, 105, 90, 108 and 78 the mean is 451 / 5 = 90.20, so d(IM) = 70 −
    // 90.20 = −20.20. With m = 5 the factor in the SE is 3/5 and the divisor of the sum is 25.
    Block("worked-deviations",
        "The case's mean over the " + std::to_string(m) + " given Indexes is " + Fixed(run.CaseMean, 2)
            + ", so d(IM) = " + Exact(run.Scores_vec[1]) + " − " + Fixed(run.CaseMean, 2) + " = "
            + Fixed(run.Dev_vec[1], 2) + ". With m = " + std::to_string(m) + ", SE = √(("
            + std::to_string(m - 2) + "/" + std::to_string(m) + ") × " + Fixed(sem[1] * sem[1], 2) + " + "
            + Fixed(
                [&] {
                    // Adds the squared SEMs of all profile Indexes without asking which are given,
                    // which agrees with m only because the example gives them all.
                    extended sum = 0;
                    for (int i = 1; i <= kProfileIndexCount; ++i)
                        sum += sem[i] * sem[i];
                    return sum;
                }(),
                2)
            + " / " + std::to_string(m * m) + ") = " + Fixed(seDev[1], 4)
            + "; d / SE = " + Fixed(std::fabs(run.Dev_vec[1]) / seDev[1], 4) + ", one-tailed p = "
            + Probability(run.DevP1_vec[1]) + ", two-tailed p = " + Probability(run.DevP2_vec[1])
            + "; limits " + Fixed(run.Dev_vec[1], 2) + " ∓ " + Exact(model.Z95) + " × " + Fixed(seDev[1], 4)
            + " = " + Limits(run.DevLower_vec[1], run.DevUpper_vec[1], 3) + ".\n");

    rows = { { "Index", "Deviation d", "Population SD of d", "\\|d\\| / SD", "% larger, same direction",
        "% larger, either sign", "Abnormal at " + criterion } };
    for (int i = 1; i <= kProfileIndexCount; ++i) {
        // Divides by the population SD of the deviation, not by its standard error: this asks how
        // unusual the deviation is, not how reliable. The flag needs a ratio strictly above the
        // cut-off.
        const extended ratio = std::fabs(run.Dev_vec[i]) / sdDev[i];
        rows.push_back(
            { kIndexAbbreviations[i], Fixed(run.Dev_vec[i], 4), Fixed(sdDev[i], 4), Fixed(ratio, 4),
                Fixed(run.DevAbn1_vec[i], 4), Fixed(run.DevAbn2_vec[i], 4), Flag(ratio > run.large_cutoff) });
    }
    Block("example-deviation-abnormality", Table(rows, "lrrrrrl"));
    // Keeps the largest gap between the two ways of computing a normal upper tail. Five
    // deviations, each divided by its SE and by its SD, give the ten probabilities that the
    // sentence names in fixed words.
    extended largest = 0;
    for (int i = 1; i <= kProfileIndexCount; ++i) {
        for (const extended ratio :
            { std::fabs(run.Dev_vec[i]) / seDev[i], std::fabs(run.Dev_vec[i]) / sdDev[i] })
            largest = std::fmax(
                largest, std::fabs(normal_upper_tail(ratio) - (1 - normal.CumulativeProbability(ratio))));
    }
    char largestText[64];
    std::snprintf(largestText, sizeof largestText, "%.1Le", largest);
    Block("simpson-agreement",
        "Over the ten tail probabilities of the example's deviations (their p values and abnormality), the "
        "Simpson integral and the incomplete-gamma Φ differ by at most "
            + std::string(largestText) + ".\n");

    rows = { { "Pair", "Difference", "SE", "95% limits", "p one-tailed", "p two-tailed", "Holm, one-tailed",
        "Holm, two-tailed" } };
    std::vector<std::vector<std::string>> abnormalRows { { "Pair", "Difference", "Population SD",
        "\\|difference\\| / SD", "% larger, same direction", "% larger, either sign",
        "Abnormal at " + criterion } };
    // j is the first Index of the pair and i the second, with j < i, so five Indexes give 10
    // pairs. The run's pair matrices hold a different quantity in each triangle, so swapping the
    // subscripts reads another figure, not the same one with its sign changed.
    for (int j = 1; j <= kProfileIndexCount; ++j) {
        for (int i = j + 1; i <= kProfileIndexCount; ++i) {
            // No-break spaces keep a pair's name on one line of a table.
            const std::string pair
                = std::string(kIndexAbbreviations[j]) + "\u00a0−\u00a0" + kIndexAbbreviations[i];
            // PairRel_mat has the one-tailed p at (j, i) and the difference at (i, j). For IM −
            // At, (4, 1) holds 70 − 108 = −38 and (1, 4) its p. PairLimits_mat has the lower limit
            // at (i, j) and the upper at (j, i).
            const extended p1 = run.PairRel_mat(j, i);
            rows.push_back({ pair, Exact(run.PairRel_mat(i, j)), Fixed(sePair(j, i), 4),
                Limits(run.PairLimits_mat(i, j), run.PairLimits_mat(j, i), 3), Probability(p1),
                Probability(2 * p1), Flag(run.PairSig1_mat(j, i)), Flag(run.PairSig2_mat(j, i)) });
            // PairAbn_mat is split the same way: the difference at (i, j), the percentage in the
            // same direction at (j, i), doubled below for either sign.
            const extended ratio = std::fabs(run.PairAbn_mat(i, j)) / sdPair(j, i);
            abnormalRows.push_back({ pair, Exact(run.PairAbn_mat(i, j)), Fixed(sdPair(j, i), 4),
                Fixed(ratio, 4), Fixed(run.PairAbn_mat(j, i), 4), Fixed(2 * run.PairAbn_mat(j, i), 4),
                Flag(ratio > run.large_cutoff) });
        }
    }
    Block("example-pairs", Table(rows, "lrrrrrll"));
    Block("example-pair-abnormality", Table(abnormalRows, "lrrrrrl"));
    // The ratio in SDs keeps its sign in this sentence, so the difference of −38 gives a negative
    // number, while the table above shows its absolute value.
    Block("worked-pairs",
        "For IM − At: difference " + Exact(run.Scores_vec[1]) + " − " + Exact(run.Scores_vec[4]) + " = "
            + Exact(run.PairRel_mat(4, 1)) + "; SE = √(" + Fixed(sem[1], 4) + "² + " + Fixed(sem[4], 4)
            + "²) = " + Fixed(sePair(1, 4), 4) + ", one-tailed p = " + Probability(run.PairRel_mat(1, 4))
            + "; population SD of the difference = √(" + Exact(model.SDs_vec[1]) + "² + "
            + Exact(model.SDs_vec[4]) + "² − 2 × " + Exact(model.SDs_vec[1]) + " × " + Exact(model.SDs_vec[4])
            + " × " + Exact(model.Corr_mat(1, 4)) + ") = " + Fixed(sdPair(1, 4), 4) + ", so "
            + Fixed(run.PairAbn_mat(4, 1) / sdPair(1, 4), 4) + " SDs and " + Fixed(run.PairAbn_mat(1, 4), 4)
            + "% of the population show a larger difference in the same direction.\n");

    rows = { { "Count", "Case's count", "First Compute", "SE", "Second Compute", "SE" } };
    // Binomial standard error, from percent to proportion and back. For 5% and, say, 1,000,000
    // profiles it is 100 √(0.05 × 0.95 / 1000000) = 0.0218. A rate of 0 or 100% gives 0.
    const auto se = [](extended percent) {
        const extended p = percent / 100;
        return 100 * std::sqrt(p * (1 - p) / kMonteCarloProfiles);
    };
    const AnalysisRun& next = *second.run;
    rows.push_back({ "Abnormally low scores", std::to_string(run.kLow), Fixed(run.pctLow, 4) + "%",
        Fixed(se(run.pctLow), 4), Fixed(next.pctLow, 4) + "%", Fixed(se(next.pctLow), 4) });
    rows.push_back({ "Abnormal deviations", std::to_string(run.kDev), Fixed(run.pctDev, 4) + "%",
        Fixed(se(run.pctDev), 4), Fixed(next.pctDev, 4) + "%", Fixed(se(next.pctDev), 4) });
    rows.push_back({ "Abnormal pairwise differences", std::to_string(run.kPair), Fixed(run.pctPair, 4) + "%",
        Fixed(se(run.pctPair), 4), Fixed(next.pctPair, 4) + "%", Fixed(se(next.pctPair), 4) });
    Block("example-base-rates", Table(rows, "lrrrrr"));
    // The words "the second starts there" rely on the caller having started the second Compute at
    // first.end; nothing here checks it.
    Block("example-states",
        "The first Compute of the process starts at " + State(first.start) + " and leaves the generator at "
            + State(first.end) + "; the second starts there and leaves it at " + State(second.end) + ".\n");

    SimulatedProfileCriteria criteria;
    tMatrix L;
    // Called for L, the factor of the correlation matrix; the criteria it also fills are not used
    // here.
    prepare_simulated_profiles(model.Corr_mat, kProfileIndexCount, run.required, run.kLow, run.kDev,
        run.kPair, run.large_cutoff, run.low_cutoff, criteria, L);
    rows = { { "" } };
    for (int j = 1; j <= kProfileIndexCount; ++j)
        rows[0].push_back(kIndexAbbreviations[j]);
    for (int i = 1; i <= kProfileIndexCount; ++i) {
        std::vector<std::string> row { kIndexAbbreviations[i] };
        // The factor is lower triangular, so cells above the diagonal are left blank and L is not
        // read there.
        for (int j = 1; j <= kProfileIndexCount; ++j)
            row.push_back(j <= i ? Fixed(L(i, j), 6) : "");
        rows.push_back(row);
    }
    Block("example-choleski", Table(rows, "lrrrrr"));

    // MahalP is a proportion, so it is multiplied by 100 for the population percentage.
    Block("example-mahalanobis",
        "D² = " + Fixed(run.MahalD2, 6) + " on " + std::to_string(run.MahalDF)
            + " degrees of freedom, p = " + Fixed(run.MahalP, 6) + ": " + Fixed(100 * run.MahalP, 4)
            + "% of the normative population would show a more unusual profile.\n");
}

void PrintAll()
{
    NormativeModel model;
    // Must come before the printing calls, which all read the filled model or the results of a
    // Compute.
    BuildNormativeModel(model);
    PrintCitation();
    PrintIndexes(model);
    PrintCorrelations(model);
    PrintChecklist(model);
    PrintCriteria(model);
    PrintConstants(model);
    PrintFirstUniforms();
    // The first Compute of a process starts at the generator's start state;
    // the second continues the stream where the first left it.
    const ExampleCompute first = ComputeExample(kUniformStartState);
    // Passing first.end, not the start state again, makes the second run use fresh random numbers;
    // otherwise its base rates would merely repeat the first ones.
    const ExampleCompute second = ComputeExample(first.end);
    PrintExample(model, first, second);
}

} // namespace
} // namespace kelvane

int main()
{
    try {
        // Blocks are written as they are made, so a failure midway leaves the earlier ones on
        // standard output. A caller has to go by the exit status: 1 after an exception, whose text
        // goes to standard error, and 0 otherwise.
        kelvane::PrintAll();
    } catch (const std::exception& error) {
        std::cerr << "kelvane-methods-tables: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
