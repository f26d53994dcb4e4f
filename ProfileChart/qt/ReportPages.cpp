/*
 * Prints plain text on a paged device, wrapping between characters at the page's width and
 * starting a new page when one is full, and adds a landscape page for the chart. PaintReportText
 * sets the font before it builds the LinePrinter, because that measures font and page once, in its
 * constructor. The chart page turns the device, so text painted after it would be laid out to the
 * landscape size.
 */
#include "ProfileChart/qt/ReportPages.h"

#include "ProfileChart/qt/ProfileChartPainter.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace kelvane {
namespace {

// Lays lines out on the pages of one device.
class LinePrinter {
public:
    LinePrinter(QPagedPaintDevice& device, QPainter& painter)
        : m_device(device)
        , m_painter(painter)
        , m_metrics(painter.fontMetrics())
        , m_pageWidth(device.width())
        , m_pageHeight(device.height())
        , m_tabWidth(8 * std::max(1, m_metrics.averageCharWidth()))
    {
    }

    void printLine(const QString& line)
    {
        if (line.isEmpty()) {
            advance(m_metrics.height());
            return;
        }
        // Runs of the current printed line: where each starts and its text.
        QList<std::pair<int, QString>> runs;
        QString run;
        int runStart = 0;
        int x = 0;
        const auto endRun = [&] {
            if (!run.isEmpty())
                runs.append({ runStart, run });
            run.clear();
        };
        const auto endPrintedLine = [&] {
            endRun();
            printRuns(runs);
            runs.clear();
            x = 0;
        };
        for (QChar c : line) {
            if (c == QLatin1Char('\t')) {
                endRun();
                // Goes to the next tab stop, which lies strictly past x: with stops every 80, both
                // x = 80 and x = 85 move to 160.
                x = (x / m_tabWidth + 1) * m_tabWidth;
                if (x > m_pageWidth)
                    endPrintedLine();
                continue;
            }
            const int width = m_metrics.horizontalAdvance(c);
            // The x > 0 test keeps a character wider than the page from printing an empty line
            // ahead of itself.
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
    void printRuns(const QList<std::pair<int, QString>>& runs)
    {
        const int height = m_metrics.height() + 2;
        // This can set m_y back to 0, so it comes before m_y is used. drawText places text by its
        // baseline, hence the added ascent.
        startLine(height);
        for (const auto& [left, text] : runs)
            m_painter.drawText(left, m_y + m_metrics.ascent(), text);
        m_y += height;
    }

    void advance(int height)
    {
        startLine(height);
        m_y += height;
    }

    // Begins a new page when a line of this height would not fit on the
    // current one.
    void startLine(int height)
    {
        // A line at the top of a page is accepted whatever its height, since another page would
        // give it no more room. On a page 1000 high, a line of 22 fits at 978 but not at 979.
        if (m_y == 0 || m_y + height <= m_pageHeight)
            return;
        if (!m_device.newPage())
            throw std::runtime_error("The printer could not begin a new page");
        m_y = 0;
    }

    QPagedPaintDevice& m_device;
    QPainter& m_painter;
    const QFontMetrics m_metrics;
    const int m_pageWidth;
    const int m_pageHeight;
    const int m_tabWidth;
    int m_y = 0;
};

} // namespace

QFont printFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(8);
    return font;
}

void PaintReportText(QPagedPaintDevice& device, QPainter& painter, const QString& text)
{
    painter.save();
    painter.setFont(printFont());
    painter.setPen(Qt::black);
    LinePrinter lines(device, painter);
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.printLine(line);
    painter.restore();
}

void PaintChartPage(QPagedPaintDevice& device, QPainter& painter, const ProfileChartModel& chart)
{
    // A new orientation applies from the next page on, so it is set before newPage; width and
    // height are read afterwards and give the landscape size.
    device.setPageOrientation(QPageLayout::Landscape);
    if (!device.newPage())
        throw std::runtime_error("The printer could not begin a new page");
    PaintProfileChart(painter, QRectF(0, 0, device.width(), device.height()), chart);
}

} // namespace kelvane
