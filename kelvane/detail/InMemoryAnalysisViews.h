// The worksheet and the results window of an analysis run kept in memory:
// score texts and options given up front, report lines collected in a list.
// kelvane-report runs Compute through them, and tests compare against them.
#pragma once

#include "TemplateForm/core/AnalysisViews.h"
#include "TemplateForm/core/WorksheetCaptions.h"

#include <array>
#include <string>

namespace kelvane {

// A worksheet made of six score texts and the options. It keeps no data
// file: saving does nothing, so it never touches the desktop program's
// Kelvane.txt.
class TextWorksheet final : public AnalysisWorksheet {
public:
    TextWorksheet(std::array<std::string, kIndexCount> texts, ReportOptions options)
        : m_texts(std::move(texts))
        , m_options(std::move(options))
    {
    }
    std::string FieldText(int k) const override { return m_texts.at(static_cast<std::size_t>(k - 1)); }
    std::string FieldCaption(int k) const override
    {
        return kScoreFieldCaptions.at(static_cast<std::size_t>(k - 1));
    }
    void FocusField(int) override { }
    ReportOptions Options() const override { return m_options; }
    void SaveCurrentData() override { }

private:
    std::array<std::string, kIndexCount> m_texts;
    ReportOptions m_options;
};

// A results view that only holds its lines: those appended to it, after a
// report it may be said to hold already (whose lines it does not keep). One
// made not to take the report keeps no lines, and the run writes none.
class LineListResults final : public AnalysisResults {
public:
    LineListResults() = default;
    explicit LineListResults(bool holdsEarlierReport, bool takesReport = true)
        : m_holdsEarlierReport(holdsEarlierReport)
        , m_takesReport(takesReport)
    {
    }
    bool HoldsAnyLine() const override { return m_holdsEarlierReport || !lines.empty(); }
    bool TakesReport() const override { return m_takesReport; }
    void AppendLines(const ReportLines& added) override
    {
        lines.insert(lines.end(), added.begin(), added.end());
    }
    void ShowResultsWindow() override { }
    void HideWorksheet() override { }
    void SetResultsCaption(const std::string&) override { }

    ReportLines lines;

private:
    bool m_holdsEarlierReport = false;
    bool m_takesReport = true;
};

} // namespace kelvane
