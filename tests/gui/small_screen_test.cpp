// Both windows on a screen smaller than they are drawn for (683 by 512, a
// 1024 by 768 screen at scale factor 1.5; see small_screen.json): each opens
// whole on the screen, and every control that takes the focus scrolls into
// view, so that all stay reachable.
#include "tests/gui/WorksheetHarness.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include <memory>

using kelvane::test_support::RecordingPlatform;
using kelvane::test_support::TwoWindows;

namespace {

// The window with its frame lies on its screen's available area.
bool wholeOnScreen(const QWidget& window)
{
    const QRect framed = window.geometry().marginsAdded(window.windowHandle()->frameMargins());
    return window.screen()->availableGeometry().contains(framed);
}

// The control shows whole in its window; of a text box wider than the
// window (the notes box), the place where typing goes.
bool shownWhole(const QWidget* control)
{
    QRect needed = control->rect();
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(control)) {
        control = box->viewport();
        needed = box->cursorRect();
    }
    return control->visibleRegion().intersected(needed) == QRegion(needed);
}

} // namespace

class SmallScreenTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingPlatform> m_recorder;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TwoWindows> m_windows;

private slots:
    void init()
    {
        QCOMPARE(QApplication::primaryScreen()->availableGeometry().size(), QSize(683, 512));
        m_recorder = std::make_unique<RecordingPlatform>();
        m_folder = std::make_unique<QTemporaryDir>();
        m_windows = std::make_unique<TwoWindows>(*m_folder);
    }

    void cleanup()
    {
        m_windows.reset();
        m_folder.reset();
        m_recorder.reset();
    }

    void worksheetOpensWholeAndEveryControlScrollsIntoView()
    {
        QVERIFY(m_windows->showWorksheet());
        QVERIFY(wholeOnScreen(m_windows->worksheet));
        QVERIFY(m_windows->worksheet.width() < 792 && m_windows->worksheet.height() < 573);
        // Every stop of the Tab key, the score fields at the right and the
        // buttons at the bottom among them.
        for (int step = 0; step < 13; ++step) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY2(shownWhole(focused), qPrintable(focused->objectName()));
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        // The program giving the focus to a field scrolls to it too.
        m_windows->worksheet.focusField(6);
        QVERIFY(shownWhole(m_windows->field(6)));
        m_windows->worksheet.focusField(1);
        QVERIFY(shownWhole(m_windows->field(1)));
    }

    void resultsWindowOpensWholeAndItsButtonsScrollIntoView()
    {
        m_windows->results.show();
        m_windows->results.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_windows->results));
        QVERIFY(wholeOnScreen(m_windows->results));
        for (const char* name : { "cmdSaveOutput", "cmdClearResults", "cmdReturn", "cmdExit" }) {
            QPushButton* button = m_windows->resultsButton(name);
            button->setFocus();
            QVERIFY2(shownWhole(button), name);
        }
    }
};

QTEST_MAIN(SmallScreenTest)
#include "small_screen_test.moc"
