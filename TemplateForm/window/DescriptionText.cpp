/*
 * Joins the citation, a fixed description and the build details into one unbroken paragraph, and
 * decides from a text's length alone whether it needs a scroll bar. The fixed description is a run
 * of adjacent literals that the compiler joins with nothing between them, so each piece has to
 * carry its own blank at the end or two words would run together.
 */
#include "TemplateForm/window/DescriptionText.h"

#include "settings/Settings.h"

namespace kelvane {
namespace {

// Sentences are set off by two blanks, except the single blank before "For
// example", "Finally" and "Please", as the text has always read.
const char* const kProgramDescription
    = "The program reproduces the RBANS Index scores entered by the user and accompanies these "
      "with confidence intervals (and the score's percentile rank).  The program also records the "
      "number of the case's Index scores that are classified as abnormally low according to a "
      "criterion selected by the user.  It then provides base rate data on the percentage of the "
      "normative population expected to show at least as many abnormally low scores as the case. "
      "For example, suppose that (using the radio buttons provided) the user selects an abnormally "
      "low score as a score exhibited by less than 5% of the normative population and that one of "
      "a case's Index scores fulfils this criterion.  It is estimated that 17.96% of the normative "
      "population will exhibit that number, or more, of abnormally low scores.  The RBANS manual "
      "bases the analysis of differences among Index scores on pairwise comparisons.  An "
      "alternative approach is to compare each Index score against the case's mean index score.  "
      "The program offers this latter option.  That is, it tests the RELIABILITY of deviations "
      "from the case's mean index score and also estimates the ABNORMALITY of these deviations.  "
      "Regardless of whether the analysis of the abnormality of differences among index scores is "
      "conducted using the pairwise or deviation approach, the program also provides base rate "
      "data on the percentage of the normative population expected to obtain the same number or "
      "more of abnormal differences or deviations as the case.  With regard to testing for the "
      "RELIABILITY of pairwise differences or deviations from the case's mean, there is the option "
      "of applying a sequential Bonferroni correction to reflect the fact that multiple tests have "
      "been performed. Finally, the program examines the overall abnormality of the case's Index "
      "score profile using the Mahalanobis Distance statistic.  The results can be viewed on "
      "screen, printed, or saved to a file. Please refer to the accompanying paper for further "
      "guidance and technical details of the methods implemented in this computer program.";
} // namespace

// The text is put together anew at each call and contains no line breaks, so wrapping is left to
// whatever displays it.
std::string descriptionText()
{
    // The description neither starts nor ends with a blank, so the two blanks on each side of it
    // are added here. The sum is evaluated from the left and CitationText() makes it a string at
    // the first step, which lets the plain character pointer be added later.
    return "This program accompanies the following paper: " + CitationText() + "  " + kProgramDescription
        + "  (Kelvane " + KelvaneVersion() + ", built " + KelvaneBuildDate() + ").";
}

// The caller passes the length, so the answer takes no account of the box's size or font.
bool descriptionNeedsScrollBar(int textLength)
{
    // The limit itself still fits: 550 gives false and 551 gives true. The fixed description alone
    // is far longer, so the result for descriptionText() is true.
    return textLength > 550;
}

} // namespace kelvane
