/*
 * Lays report sections out on pages and paints them on a paged device. PaintReportPages works in
 * two passes: it first builds the whole list of pages, since each footer names the total, then
 * paints them in order. LineLayout breaks text into positioned runs and opens pages as they fill;
 * each chart gets a landscape page of its own. Page only points to sections and change charts, so
 * the caller's sections must stay unchanged until painting ends.
 */
#include "ReportFiles/ReportPages.h"

#include "ProfileChart/qt/ProfileChartPainter.h"
#include "settings/Settings.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace kelvane {
namespace {

// A piece of a printed line: where it starts and its text.
struct PlacedRun {
    int x = 0;
    int y = 0; // the top of its line
    QString text;
};

// A page of the document: printed lines, a section's profile chart or one
// of its change charts.
struct Page {
    std::vector<PlacedRun> runs;
    const ReportSection* chart = nullptr;
    const ChangeChartPage* changeChart = nullptr;
    bool holdsChart() const { return chart || changeChart; }
};

// Lays lines out on pages of one width and height, starting a page when the
// next line would not fit.
class LineLayout {
public:
    // The metrics and the page list are held by reference and must outlive the layout. The minimum
    // character width of 1 keeps printLine from dividing by zero.
    LineLayout(const QFontMetrics& metrics, int pageWidth, int pageHeight, std::vector<Page>& pages)
        : m_metrics(metrics)
        , m_pageWidth(pageWidth)
        , m_pageHeight(pageHeight)
        , m_tabWidth(8 * std::max(1, metrics.averageCharWidth()))
        , m_pages(pages)
    {
    }

    // Must run before the first printLine: startLine opens no page while m_y is 0, and placeRuns
    // writes to the last page in the list.
    void startPage()
    {
        m_pages.emplace_back();
        m_y = 0;
    }

    int bottom() const { return m_y; }

    // Breaks a long line between characters, not words. Text between tabs collects in run and is
    // stored with its left edge, so each piece is later drawn at its own tab stop.
    void printLine(const QString& line)
    {
        if (line.isEmpty()) {
            advance(m_metrics.height());
            return;
        }
        std::vector<std::pair<int, QString>> runs;
        QString run;
        int runStart = 0;
        int x = 0;
        const auto endRun = [&] {
            if (!run.isEmpty())
                runs.emplace_back(runStart, run);
            run.clear();
        };
        const auto endPrintedLine = [&] {
            endRun();
            placeRuns(runs);
            runs.clear();
            x = 0;
        };
        for (QChar c : line) {
            if (c == QLatin1Char('\t')) {
                endRun();
                // Goes to the next stop strictly to the right: with stops every 40, an x of 35
                // becomes 40 and an x of 40 becomes 80. A stop beyond the page width ends the
                // printed line instead.
                x = (x / m_tabWidth + 1) * m_tabWidth;
                if (x > m_pageWidth)
                    endPrintedLine();
                continue;
            }
            const int width = m_metrics.horizontalAdvance(c);
            // Testing x > 0 lets a character wider than the page stand on its line; without it an
            // empty line would be placed first.
            if (x > 0 && x + width > m_pageWidth)
                endPrintedLine();
            if (run.isEmpty())
                runStart = x;
            run.append(c);
            x += width;
        }
        endPrintedLine();
    }

private:
    void placeRuns(const std::vector<std::pair<int, QString>>& runs)
    {
        const int height = m_metrics.height() + 2;
        startLine(height);
        for (const auto& [left, text] : runs)
            m_pages.back().runs.push_back({ left, m_y, text });
        m_y += height;
    }

    void advance(int height)
    {
        startLine(height);
        m_y += height;
    }

    void startLine(int height)
    {
        // With a page height of 100 and lines of 14, a line at 84 ends at 98 and fits, while the
        // next one opens a page. At the top of a page even a line that is too high is placed, as
        // another page would not help.
        if (m_y != 0 && m_y + height > m_pageHeight)
            startPage();
    }

    const QFontMetrics& m_metrics;
    const int m_pageWidth;
    const int m_pageHeight;
    const int m_tabWidth;
    std::vector<Page>& m_pages;
    int m_y = 0;
};

// The height at the bottom of every page kept for the footer: a blank line
// and the footer's line.
int footerBand(const QFontMetrics& metrics)
{
    return 2 * (metrics.height() + 2);
}

void paintRuns(QPainter& painter, const QFontMetrics& metrics, const std::vector<PlacedRun>& runs)
{
    // drawText takes the baseline, while run.y is the top of the line; the ascent is the
    // difference.
    for (const PlacedRun& run : runs)
        painter.drawText(run.x, run.y + metrics.ascent(), run.text);
}

// The caption lines at the top of the page, then the chart below them.
void paintChartPage(QPagedPaintDevice& device, QPainter& painter, const QFontMetrics& metrics,
    const Page& page, int bodyHeight)
{
    const QStringList& captionLines = page.changeChart ? page.changeChart->caption : page.chart->chartCaption;
    std::vector<Page> caption;
    LineLayout lines(metrics, device.width(), bodyHeight, caption);
    lines.startPage();
    for (const QString& line : captionLines)
        lines.printLine(line);
    // A caption too long for the page keeps the lines that fit.
    paintRuns(painter, metrics, caption.front().runs);
    // An overflowing caption sets top to bodyHeight, so no chart is drawn. Otherwise a line's
    // height separates the two: a caption ending at 48 with a height of 12 starts the chart at 60.
    // Without a caption it starts at 0.
    const int top
        = caption.size() > 1 ? bodyHeight : lines.bottom() + (captionLines.isEmpty() ? 0 : metrics.height());
    if (bodyHeight <= top)
        return;
    const QRectF area(0, top, device.width(), bodyHeight - top);
    if (page.changeChart)
        PaintChangeChart(painter, area, page.changeChart->chart);
    else
        PaintProfileChart(painter, area, *page.chart->chart);
}

void paintFooter(
    QPagedPaintDevice& device, QPainter& painter, const QFontMetrics& metrics, const QString& footer)
{
    const int left = std::max(0, (device.width() - metrics.horizontalAdvance(footer)) / 2);
    painter.drawText(left, device.height() - metrics.descent(), footer);
}

} // namespace

QFont printFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(8);
    return font;
}

ChangeChartPage ChangeChartPageOf(const ChangeFigures& figures)
{
    ChangeChartPage page { BuildChangeChart(figures), {} };
    for (const std::string& line : ChangeChartCaption(figures))
        page.caption << QString::fromStdString(line);
    return page;
}

QString PageFooter(int page, int pages, const QDate& date)
{
    // The first arg call fills %1 and %2 together, which leaves %3 and then %4 as the lowest
    // marker for the later calls.
    return QStringLiteral("Kelvane %1 \u00b7 %2 \u00b7 Page %3 of %4")
        .arg(QString::fromStdString(KelvaneVersion()), date.toString(Qt::ISODate))
        .arg(page)
        .arg(pages);
}

void PaintReportPages(
    QPagedPaintDevice& device, QPainter& painter, const std::vector<ReportSection>& sections)
{
    painter.save();
    painter.setFont(printFont());
    painter.setPen(Qt::black);
    const QFontMetrics metrics = painter.fontMetrics();
    const QPageLayout::Orientation textOrientation = device.pageLayout().orientation();

    std::vector<Page> pages;
    LineLayout text(metrics, device.width(), device.height() - footerBand(metrics), pages);
    for (const ReportSection& section : sections) {
        // A section continues on the page where the previous text ended, but not on a chart page.
        // After a chart the layout's position still belongs to the last text page, so startPage
        // must reset it.
        if (pages.empty() || pages.back().holdsChart())
            text.startPage();
        for (const QString& line : section.text.split(QLatin1Char('\n')))
            text.printLine(line);
        if (section.chart)
            pages.push_back({ {}, &section, nullptr });
        for (const ChangeChartPage& change : section.changeCharts)
            pages.push_back({ {}, nullptr, &change });
    }
    if (pages.empty())
        text.startPage();

    // Taken once, so all pages show the same date even if midnight passes while painting.
    const QDate today = QDate::currentDate();
    const int count = static_cast<int>(pages.size());
    for (int i = 0; i < count; ++i) {
        const Page& page = pages[static_cast<std::size_t>(i)];
        // The painter already stands on the first page, which is a text page in every case, so it
        // needs neither newPage nor a new orientation. Later pages set the orientation first, so
        // that newPage begins with it.
        if (i > 0) {
            device.setPageOrientation(page.holdsChart() ? QPageLayout::Landscape : textOrientation);
            if (!device.newPage())
                throw std::runtime_error("The printer could not begin a new page");
        }
        // Measured for each page, because the device's height changes with the orientation.
        const int bodyHeight = device.height() - footerBand(metrics);
        if (page.holdsChart())
            paintChartPage(device, painter, metrics, page, bodyHeight);
        else
            paintRuns(painter, metrics, page.runs);
        paintFooter(device, painter, metrics, PageFooter(i + 1, count, today));
    }
    // Leaves the device with the orientation it had on entry, even when the last page was a chart.
    device.setPageOrientation(textOrientation);
    painter.restore();
}

} // namespace kelvane
