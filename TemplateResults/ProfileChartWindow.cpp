/*
 * Shows a chart model in a dialog and saves, prints or copies that same model. setChart hands the
 * model to the window and to its view: the view paints its copy, while the buttons work from the
 * window's, so output does not depend on the window's size. The save dialog and the printer come
 * through replaceable functions, called only when their button is clicked. Button handlers are
 * connected through guardedSlot.
 */
#include "TemplateResults/ProfileChartWindow.h"

#include "ProfileChart/qt/ProfileChartPainter.h"
#include "TemplateResults/SaveDialog.h"
#include "platform/qt/Guarded.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <stdexcept>

namespace kelvane {
namespace {

constexpr std::array<SaveFileType<ChartFileFormat>, 3> kImageTypes { {
    { "PNG image (*.png)", "png", ChartFileFormat::Png },
    { "SVG drawing (*.svg)", "svg", ChartFileFormat::Svg },
    { "PDF document (*.pdf)", "pdf", ChartFileFormat::Pdf },
} };

} // namespace

ProfileChartView::ProfileChartView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chartView"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(480, 320);
    setAccessibleName(QStringLiteral("Index score profile chart"));
}

// Sets the spoken description and the tooltip from the same model as the drawing, so the three
// agree. update() only queues a repaint, so several calls in a row may paint once.
void ProfileChartView::setChart(const ProfileChartModel& chart)
{
    m_chart = chart;
    setAccessibleDescription(QString::fromStdString(ProfileChartDescription(chart)));
    setToolTip(accessibleDescription());
    update();
}

QSize ProfileChartView::sizeHint() const
{
    return { 900, 600 };
}

void ProfileChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintProfileChart(painter, rect(), m_chart);
    if (hasFocus()) {
        // The focus shows as a frame, for keyboard users.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The pen is 2 wide and centred on its path, so moving the path in by 1 keeps the whole
        // frame inside the widget: at 900 by 600 it runs from (1, 1) to (899, 599).
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

ProfileChartWindow::ProfileChartWindow(QWidget* parent, PrinterSource source)
    : QDialog(parent)
    , m_imagePath(QStringLiteral("profile-chart.png"))
    , m_chooseImagePath(chooseImageFileWithDialog)
    , m_openPrinter(std::move(source))
{
    setObjectName(QStringLiteral("frmProfileChart"));
    setWindowTitle(QStringLiteral("Profile Chart"));
    setSizeGripEnabled(true);

    m_view = new ProfileChartView(this);
    const struct {
        const char* name;
        const char* caption;
        void (ProfileChartWindow::*handler)();
    } buttons[] = {
        { "cmdSaveImage", "&Save Image...", &ProfileChartWindow::cmdSaveImageClick },
        { "cmdPrint", "&Print", &ProfileChartWindow::cmdPrintClick },
        { "cmdCopy", "&Copy", &ProfileChartWindow::cmdCopyClick },
    };
    auto* row = new QHBoxLayout;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QLatin1String(b.name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed on
        // the chart would then click one of them.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, guardedSlot(this, b.handler));
        row->addWidget(button);
    }
    row->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(row);
    // Puts the focus on the chart rather than on a button, so a screen reader meets its
    // description first.
    m_view->setFocus();
}

// Both copies must change together; otherwise a saved, printed or copied chart would differ from
// the one on screen.
void ProfileChartWindow::setChart(const ProfileChartModel& chart)
{
    m_chart = chart;
    m_view->setChart(chart);
}

void ProfileChartWindow::cmdSaveImageClick()
{
    const ChosenImageFile chosen = m_chooseImagePath(this, m_imagePath);
    if (chosen.path.isEmpty())
        return;
    // Kept before the write, so the next dialog proposes this path even when writing throws. A
    // cancelled dialog leaves the earlier proposal in place.
    m_imagePath = chosen.path;
    WriteChartFile(m_chart, chosen.path, imageFileFormat(chosen));
}

void ProfileChartWindow::cmdPrintClick()
{
    // Each click asks for a new printer, so nothing is held open between jobs, and an exception
    // from the source comes before any job starts.
    const std::unique_ptr<QPrinter> printer = m_openPrinter();
    printProfileChart(*printer, m_chart);
}

void ProfileChartWindow::cmdCopyClick()
{
    QGuiApplication::clipboard()->setImage(ChartImage(m_chart));
}

ChartFileFormat imageFileFormat(const ChosenImageFile& chosen)
{
    // The extension wins over the filter: "chart.svg" chosen under the PNG filter is written as
    // SVG, while plain "chart" follows the filter.
    return chartFileFormatOf(chosen.path).value_or(chosen.filterFormat);
}

std::unique_ptr<QFileDialog> createImageSaveDialog(QWidget* parent, const QString& proposedPath)
{
    // The filter of the proposed name's format comes first selected.
    return createSaveDialog(parent, QStringLiteral("Save Image"), kImageTypes,
        chartFileFormatOf(proposedPath).value_or(ChartFileFormat::Png), proposedPath);
}

ChosenImageFile chooseImageFileWithDialog(QWidget* parent, const QString& proposedPath)
{
    const std::unique_ptr<QFileDialog> dialog = createImageSaveDialog(parent, proposedPath);
    const auto [path, format] = runSaveDialog(*dialog, kImageTypes);
    return { path, format };
}

void printProfileChart(QPrinter& printer, const ProfileChartModel& chart)
{
    // The name under which the job waits in the printer's queue.
    printer.setDocName(QStringLiteral("Kelvane profile chart"));
    // Set before begin(), so that the job's only page is landscape and the width and height read
    // below are those of the turned page.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("The print job could not be started");
    PaintProfileChart(painter, QRectF(0, 0, printer.width(), printer.height()), chart);
    if (!painter.end())
        throw std::runtime_error("The print job failed");
}

} // namespace kelvane
