// The profile chart window: the chart of the most recent Compute, drawn to
// the window's size, with Save Image..., Print, Copy and Close. The chart
// carries the scores and intervals in words as its accessible description.
#pragma once

#include "ProfileChart/core/ProfileChartModel.h"
#include "ProfileChart/qt/ChartFiles.h"

#include <QDialog>

#include <functional>
#include <memory>

class QFileDialog;
class QPrinter;
class QPushButton;

namespace kelvane {

// The chart itself: paints the model over its whole area.
class ProfileChartView final : public QWidget {
    Q_OBJECT
public:
    explicit ProfileChartView(QWidget* parent = nullptr);
    void setChart(const ProfileChartModel& chart);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProfileChartModel m_chart;
};

// Where Save Image... writes: a path (empty when the user cancelled) and the
// format of the file-type filter chosen.
struct ChosenImageFile {
    QString path;
    ChartFileFormat filterFormat = ChartFileFormat::Png;
};

class ProfileChartWindow final : public QDialog {
    Q_OBJECT
public:
    using ImagePathChooser = std::function<ChosenImageFile(QWidget* parent, const QString& proposedPath)>;
    using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;

    // Prints on the printers that source gives, as the results window does.
    ProfileChartWindow(QWidget* parent, PrinterSource source);

    void setChart(const ProfileChartModel& chart);
    const ProfileChartModel& chart() const { return m_chart; }

    // Replaces the save dialog, for tests.
    void setImagePathChooser(ImagePathChooser chooser) { m_chooseImagePath = std::move(chooser); }

private:
    void cmdSaveImageClick();
    void cmdPrintClick();
    void cmdCopyClick();

    ProfileChartModel m_chart;
    ProfileChartView* m_view = nullptr;
    QString m_imagePath; // proposed by the next Save Image...
    ImagePathChooser m_chooseImagePath;
    PrinterSource m_openPrinter;
};

// The format a chosen image file is written in: the one its name's
// extension names when the user typed one of .png, .svg or .pdf, otherwise
// the one of the filter chosen.
ChartFileFormat imageFileFormat(const ChosenImageFile& chosen);

// The save dialog of Save Image...: proposes proposedPath, offers PNG, SVG
// and PDF, adds the chosen filter's extension to a name typed without one
// and asks before replacing a file.
std::unique_ptr<QFileDialog> createImageSaveDialog(QWidget* parent, const QString& proposedPath);

// Runs that dialog; an empty path means the user cancelled.
ChosenImageFile chooseImageFileWithDialog(QWidget* parent, const QString& proposedPath);

// Prints the chart as one landscape page on printer. Throws
// std::runtime_error when the job cannot be started or fails.
void printProfileChart(QPrinter& printer, const ProfileChartModel& chart);

} // namespace kelvane
