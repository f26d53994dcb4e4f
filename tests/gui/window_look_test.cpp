// The windows under any palette and font resolution. Under a dark or a
// high-contrast palette, set before the windows open or while they are open,
// every text stands out from its background: the report view, the
// description, the captions, the buttons and the chart window's controls. At
// the font resolution of the run (QT_FONT_DPI 96, 120 or 144), every frame and
// control lies whole inside its parent, no two overlap, the notes box shows
// whole lines and, grown for editing, hides no score. With KELVANE_SHOTS set
// to a folder, the windows' pictures are saved there to be looked at.
#include "ProfileChart/core/ProfileChartModel.h"
#include "TemplateResults/ProfileChartWindow.h"
#include "TemplateResults/ResultsChartCommands.h"
#include "tests/ProfileChart/HandFilledRun.h"
#include "tests/gui/WorksheetHarness.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>
#include <map>
#include <memory>

using kelvane::test_support::RecordingPlatform;
using kelvane::test_support::TwoWindows;

namespace {

// WCAG 2's relative luminance and contrast ratio; 4.5 is its minimum for
// body text.
double luminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kReadable = 4.5;

QPalette darkPalette()
{
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x2a, 0x2a, 0x2a);
    for (const auto& [role, colour] : std::map<QPalette::ColorRole, QColor> { { QPalette::Window, window },
             { QPalette::WindowText, Qt::white }, { QPalette::Base, base },
             { QPalette::AlternateBase, window }, { QPalette::Text, Qt::white }, { QPalette::Button, window },
             { QPalette::ButtonText, Qt::white }, { QPalette::Highlight, QColor(0x2a, 0x82, 0xda) },
             { QPalette::HighlightedText, Qt::black }, { QPalette::Light, QColor(0x50, 0x50, 0x50) },
             { QPalette::Midlight, QColor(0x45, 0x45, 0x45) }, { QPalette::Mid, QColor(0x25, 0x25, 0x25) },
             { QPalette::Dark, QColor(0x20, 0x20, 0x20) }, { QPalette::Shadow, Qt::black },
             { QPalette::ToolTipBase, base }, { QPalette::ToolTipText, Qt::white },
             { QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0) } })
        dark.setColor(role, colour);
    return dark;
}

// White text on black, as a high-contrast desktop theme has it.
QPalette highContrastPalette()
{
    QPalette palette(Qt::white, Qt::black);
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Button, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Window, Qt::black);
    return palette;
}

// The colour a control's text is drawn in and the colour it lies on.
std::pair<QColor, QColor> textColours(const QWidget* control)
{
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(control)) {
        const QWidget* view = box->viewport();
        return { box->palette().color(QPalette::Text), view->palette().color(view->backgroundRole()) };
    }
    // A control that does not fill its background lies on its parent's.
    const QWidget* under = control;
    while (
        !under->autoFillBackground() && under->parentWidget() && !qobject_cast<const QAbstractButton*>(under))
        under = under->parentWidget();
    const QColor background
        = qobject_cast<const QAbstractButton*>(control) && !qobject_cast<const QRadioButton*>(control)
        ? control->palette().color(QPalette::Button)
        : under->palette().color(under->backgroundRole());
    return { control->palette().color(control->foregroundRole()), background };
}

// The contrast of a text view as drawn: between its background, the colour
// most of its pixels have, and the pixel that stands out from it most.
double drawnContrast(QPlainTextEdit* box)
{
    const QImage shot = box->viewport()->grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb background = counts.begin()->first;
    for (const auto& [colour, count] : counts)
        if (count > counts[background])
            background = colour;
    double best = 1;
    for (const auto& [colour, count] : counts)
        best = std::max(best, contrast(QColor(colour), QColor(background)));
    return best;
}

// The controls that show text, in the window and its children, by name.
QList<QWidget*> textControls(QWidget* window)
{
    QList<QWidget*> found;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window))
            continue;
        if (qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QLabel*>(control)
            || qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control))
            found << control;
    }
    return found;
}

QString describe(const QWidget* control)
{
    const QString name = control->objectName();
    if (!name.isEmpty())
        return name;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    return QString::fromLatin1(control->metaObject()->className());
}

// The designed controls and frames of a window's client area: its children
// and grandchildren with object names, the inner parts of Qt's own widgets
// (scroll bars, viewports) left out.
QList<QWidget*> designedControls(QWidget* client)
{
    QList<QWidget*> controls;
    for (QWidget* child : client->findChildren<QWidget*>()) {
        if (child->objectName().isEmpty() || child->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (child->isVisibleTo(client))
            controls << child;
    }
    return controls;
}

} // namespace

class WindowLookTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingPlatform> m_recorder;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TwoWindows> m_windows;
    QPalette m_originalPalette;

    QWidget* client(QWidget& window) const
    {
        return window.findChild<QWidget*>(QStringLiteral("clientArea"));
    }

    // A Compute's report in the results and the chart window open on it.
    void fillResults()
    {
        m_windows->results.appendLines(
            { "Kelvane - RBANS Index score profile analysis", "", " Immediate Memory Index       :    74" });
        m_windows->results.addCompute(kelvane::test_support::RunWithIndexes(
                                          { { 1, 74, 63.8, 84.2, 4.2 }, { 3, 104, 92.6, 115.4, 60.5 } }),
            {});
        m_windows->results.findChild<QAction*>(QStringLiteral("mnuProfileChart"))->trigger();
    }

    void saveShot(QWidget* window, const QString& name)
    {
        const QString folder = qEnvironmentVariable("KELVANE_SHOTS");
        if (folder.isEmpty())
            return;
        const QString dpi = qEnvironmentVariable("QT_FONT_DPI", QStringLiteral("96"));
        QVERIFY(window->grab().save(QDir(folder).filePath(QStringLiteral("%1-dpi%2.png").arg(name, dpi))));
    }

private slots:
    void initTestCase() { m_originalPalette = QApplication::palette(); }

    void init()
    {
        m_recorder = std::make_unique<RecordingPlatform>();
        m_folder = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        m_windows.reset();
        QApplication::setPalette(m_originalPalette);
        m_folder.reset();
        m_recorder.reset();
    }

    void everyTextStandsOutUnderAnyPalette_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<bool>("beforeOpening");
        QTest::newRow("dark, from the start") << "dark" << true;
        QTest::newRow("dark, switched to while open") << "dark" << false;
        QTest::newRow("high contrast, from the start") << "high contrast" << true;
        QTest::newRow("light, the default") << "light" << true;
    }
    void everyTextStandsOutUnderAnyPalette()
    {
        QFETCH(QString, palette);
        QFETCH(bool, beforeOpening);
        const QPalette chosen = palette == QLatin1String("dark") ? darkPalette()
            : palette == QLatin1String("high contrast")          ? highContrastPalette()
                                                                 : m_originalPalette;
        if (beforeOpening)
            QApplication::setPalette(chosen);
        m_windows = std::make_unique<TwoWindows>(*m_folder);
        QVERIFY(m_windows->showWorksheet());
        m_windows->results.show();
        fillResults();
        auto* chart = m_windows->results.chartCommands().chartWindow();
        QVERIFY(chart && chart->isVisible());
        if (!beforeOpening)
            QApplication::setPalette(chosen);

        for (QWidget* window : { static_cast<QWidget*>(&m_windows->worksheet),
                 static_cast<QWidget*>(&m_windows->results), static_cast<QWidget*>(chart) }) {
            for (QWidget* control : textControls(window)) {
                const auto [text, background] = textColours(control);
                QVERIFY2(contrast(text, background) >= kReadable,
                    qPrintable(
                        QStringLiteral("%1 in %2: %3 on %4")
                            .arg(describe(control), window->objectName(), text.name(), background.name())));
            }
        }
        // As drawn: the report and the description.
        for (QPlainTextEdit* view :
            { m_windows->results.findChild<QPlainTextEdit*>(QStringLiteral("memoResults")),
                m_windows->worksheet.findChild<QPlainTextEdit*>(QStringLiteral("DescripFld")) })
            QVERIFY2(drawnContrast(view) >= kReadable, qPrintable(view->objectName()));
        if (palette == QLatin1String("dark") && beforeOpening) {
            saveShot(&m_windows->worksheet, QStringLiteral("dark-worksheet"));
            saveShot(&m_windows->results, QStringLiteral("dark-results"));
            saveShot(chart, QStringLiteral("dark-chart"));
        }
    }

    void controlsLieWholeInTheirParentsWithoutOverlapping()
    {
        m_windows = std::make_unique<TwoWindows>(*m_folder);
        QVERIFY(m_windows->showWorksheet());
        m_windows->results.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_windows->results));
        for (QWidget* window :
            { static_cast<QWidget*>(&m_windows->worksheet), static_cast<QWidget*>(&m_windows->results) }) {
            const QList<QWidget*> controls = designedControls(client(*window));
            QVERIFY(controls.size() > 5);
            for (QWidget* control : controls) {
                QVERIFY2(control->parentWidget()->rect().contains(control->geometry()),
                    qPrintable(describe(control)));
                // Its content fits: a group's items, a caption's or a field's text.
                const bool fixedContent = qobject_cast<QGroupBox*>(control) || qobject_cast<QLabel*>(control)
                    || qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control);
                QVERIFY2(!fixedContent || control->height() >= control->minimumSizeHint().height(),
                    qPrintable(QStringLiteral("%1: %2 high, needs %3")
                                   .arg(describe(control))
                                   .arg(control->height())
                                   .arg(control->minimumSizeHint().height())));
                if (qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control))
                    QVERIFY2(control->width() >= control->sizeHint().width(), qPrintable(describe(control)));
            }
            // Controls lying whole on a panel drawn behind them (the buttons
            // on theirs) are no overlap; the notes box has a test of its own.
            const auto panelUnder = [](const QWidget* panel, const QWidget* control) {
                return panel->metaObject() == &QFrame::staticMetaObject
                    && panel->geometry().contains(control->geometry());
            };
            for (QWidget* a : controls)
                for (QWidget* b : controls)
                    if (a != b && a->parentWidget() == b->parentWidget() && a != m_windows->notes()
                        && b != m_windows->notes() && !panelUnder(a, b) && !panelUnder(b, a))
                        QVERIFY2(!a->geometry().intersects(b->geometry()),
                            qPrintable(describe(a) + QStringLiteral(" and ") + describe(b)));
            // The items of each option group.
            for (auto* group : window->findChildren<QGroupBox*>())
                for (auto* item : group->findChildren<QRadioButton*>())
                    QVERIFY2(group->contentsRect().contains(item->geometry()), qPrintable(item->text()));
        }
        saveShot(&m_windows->worksheet, QStringLiteral("worksheet"));
        saveShot(&m_windows->results, QStringLiteral("results"));
    }

    void notesBoxShowsWholeLinesAndHidesNoScore()
    {
        m_windows = std::make_unique<TwoWindows>(*m_folder);
        QVERIFY(m_windows->showWorksheet());
        QPlainTextEdit* notes = m_windows->notes();
        notes->setPlainText(
            QStringLiteral("Referred after a fall\nSeen twice\nThird line\nFourth line\nFifth"));
        const auto wholeLines = [notes] {
            // The view ends under the last whole line: no line shows in part.
            const int bottom = notes->viewport()->height();
            int shown = 0;
            for (QTextBlock block = notes->document()->firstBlock(); block.isValid(); block = block.next()) {
                const QRect line = notes->cursorRect(QTextCursor(block));
                if (line.top() < bottom && line.bottom() >= bottom)
                    return false;
                shown += line.top() >= 0 && line.bottom() < bottom;
            }
            return shown >= 1;
        };
        QVERIFY(wholeLines());

        notes->setFocus();
        QTRY_VERIFY(notes->height() > 30);
        saveShot(&m_windows->worksheet, QStringLiteral("notes-grown"));
        QVERIFY(wholeLines());
        const QRect grown(notes->mapTo(&m_windows->worksheet, QPoint()), notes->size());
        for (int k = 1; k <= 6; ++k) {
            for (QWidget* score : { static_cast<QWidget*>(m_windows->field(k)),
                     m_windows->worksheet.findChild<QWidget*>(QStringLiteral("Label%1").arg(k)) }) {
                const QRect place(score->mapTo(&m_windows->worksheet, QPoint()), score->size());
                QVERIFY2(!grown.intersects(place), qPrintable(score->objectName()));
            }
        }
        m_windows->field(1)->setFocus();
        QTRY_VERIFY(notes->height() < 30);
        QVERIFY(wholeLines());
    }
};

QTEST_MAIN(WindowLookTest)
#include "window_look_test.moc"
