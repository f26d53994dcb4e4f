// The two alternative difference sections of the report, each written whole
// by AppendReportDifferences: reliability table (with or without the
// sequential Bonferroni correction), abnormality table, count and base rate.
#pragma once

#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateForm/core/NormativeModel.h"
#include "TemplateForm/core/ReportText.h"

namespace kelvane {

void AppendDeviationSections(
    ReportLines& lines, const AnalysisRun& run, const NormativeModel& model, bool withBonferroni);
void AppendPairwiseSections(
    ReportLines& lines, const AnalysisRun& run, const NormativeModel& model, bool withBonferroni);

// " p < .05" when the sequential Bonferroni test found the result significant,
// " not sig" otherwise.
inline const std::string& SignificanceMark(const NormativeModel& model, bool significant)
{
    return significant ? model.SigMark : model.NotSigMark;
}

} // namespace kelvane
