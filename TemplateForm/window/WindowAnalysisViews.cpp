/*
 * Adapts the worksheet and results windows to the interfaces an analysis run works with, each
 * method passing its call on to a window. The views own nothing and store no scores or options.
 * They hold plain references, so both windows must outlive them.
 */
#include "TemplateForm/window/WindowAnalysisViews.h"

#include "TemplateForm/core/WorksheetDataFile.h"
#include "TemplateForm/window/TfrmTemplate.h"
#include "TemplateResults/TfrmTemplateResults.h"

namespace kelvane {

std::string WorksheetWindowView::FieldText(int k) const
{
    return m_worksheet.fieldText(k);
}

std::string WorksheetWindowView::FieldCaption(int k) const
{
    return m_worksheet.fieldCaption(k);
}

void WorksheetWindowView::FocusField(int k)
{
    m_worksheet.focusField(k);
}

ReportOptions WorksheetWindowView::Options() const
{
    ReportOptions options;
    options.Pairs_vs_Deviations = m_worksheet.pairsVsDeviationsIndex();
    options.Bonferroni = m_worksheet.bonferroniIndex();
    options.RadioGroup1 = m_worksheet.criterionIndex();
    options.notesCaption = m_worksheet.commentsCaption();
    options.notesLines = m_worksheet.notesLines();
    return options;
}

void WorksheetWindowView::SaveCurrentData()
{
    ScoreTexts texts;
    // Fields count from 1 but the array from 0, so field 1 goes to texts[0] and field 6 to
    // texts[5].
    for (int k = 1; k <= kIndexCount; ++k)
        texts[static_cast<std::size_t>(k - 1)] = m_worksheet.fieldText(k);
    // The qualified name reaches the free function; unqualified, the call would find this member,
    // which takes no arguments.
    kelvane::SaveCurrentData(m_worksheet.dataFilePath(), texts);
}

bool ResultsWindowView::HoldsAnyLine() const
{
    return m_results.lineCount() > 0;
}

void ResultsWindowView::AppendLines(const ReportLines& lines)
{
    m_results.appendLines(lines);
}

void ResultsWindowView::ShowResultsWindow()
{
    m_results.show();
}

void ResultsWindowView::HideWorksheet()
{
    m_worksheet.hide();
}

void ResultsWindowView::SetResultsCaption(const std::string& caption)
{
    m_results.setWindowTitle(QString::fromStdString(caption));
}

} // namespace kelvane
