// The pages of reports on any paged device, a printer or a PDF writer: each
// report's text laid out the way a line printer would, followed by a page
// with the chart of its Compute, and a footer on every page. Print All,
// Print Selection, Save as PDF and kelvane-report --pdf share this one
// layout.
#pragma once

#include "ProfileChart/core/ProfileChartModel.h"
#include "RepeatAssessment/core/ChangeChartModel.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QFont;
class QPagedPaintDevice;
class QPainter;

namespace kelvane {

// The font of printed reports: "Courier New" at 8 points.
QFont printFont();

// One report of a document: its text, whose lines are separated by '\n',
// and, when it came from a Compute, that Compute's chart with the lines
// that say what the chart shows (ChartCaption); and for each repeat
// assessment its text holds, that one's change chart with its caption
// (ChangeChartCaption).
struct ChangeChartPage {
    ChangeChartModel chart;
    QStringList caption;
};
// The change chart and caption of completed figures.
ChangeChartPage ChangeChartPageOf(const ChangeFigures& figures);

struct ReportSection {
    QString text;
    std::optional<ProfileChartModel> chart;
    QStringList chartCaption;
    std::vector<ChangeChartPage> changeCharts;
};

// "Kelvane <version> · <date, yyyy-MM-dd> · Page <page> of <pages>".
QString PageFooter(int page, int pages, const QDate& date);

// Lays out sections with painter (begun on device), in printFont() and
// black. A section's text runs from the top left of the printable area
// downwards: long lines continued on the next line, tabs at every eighth
// average character width, a new page when the next line would not fit.
// Each line is as high as the font plus 2 device pixels, an empty line as
// high as the font. A section with a chart is followed by a landscape page
// with its caption lines and the chart, then one for each of its change
// charts; the next section starts on a new
// page in the device's first orientation. The bottom two line heights of
// every page hold the footer of PageFooter, dated today. Throws
// std::runtime_error when a page cannot be begun.
void PaintReportPages(
    QPagedPaintDevice& device, QPainter& painter, const std::vector<ReportSection>& sections);

} // namespace kelvane
