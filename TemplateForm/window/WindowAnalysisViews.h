// The two windows as an analysis run sees them: the worksheet's fields,
// options, notes and data file, and the results window's report view, its
// showing and its caption. cmdComputeClick hands them to ComputeInViews.
#pragma once

#include "kelvane/Analysis.h"

namespace kelvane {

class TfrmTemplate;
class TfrmTemplateResults;

class WorksheetWindowView final : public AnalysisWorksheet {
public:
    explicit WorksheetWindowView(TfrmTemplate& worksheet)
        : m_worksheet(worksheet)
    {
    }

    std::string FieldText(int k) const override;
    std::string FieldCaption(int k) const override;
    void FocusField(int k) override;
    ReportOptions Options() const override;
    // Writes the six field texts to the worksheet's data file.
    void SaveCurrentData() override;

private:
    TfrmTemplate& m_worksheet;
};

class ResultsWindowView final : public AnalysisResults {
public:
    ResultsWindowView(TfrmTemplate& worksheet, TfrmTemplateResults& results)
        : m_worksheet(worksheet)
        , m_results(results)
    {
    }

    bool HoldsAnyLine() const override;
    void AppendLines(const ReportLines& lines) override;
    void ShowResultsWindow() override;
    void HideWorksheet() override;
    void SetResultsCaption(const std::string& caption) override;

private:
    TfrmTemplate& m_worksheet;
    TfrmTemplateResults& m_results;
};

} // namespace kelvane
