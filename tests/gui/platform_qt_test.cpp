// The Qt platform: its message boxes (built, never opened), the busy cursor,
// the default error handling of handlers and of the application object, the
// regional decimal separator, and where a window goes on its screen.
#include "platform/qt/Guarded.h"
#include "platform/qt/KelvaneApplication.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/RegionalSettings.h"
#include "platform/qt/ScreenPlacement.h"
#include "platform/qt/WindowLook.h"
#include "tests/support/RecordingPlatform.h"

#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using kelvane::MessageKind;
using kelvane::test_support::RecordedMessage;
using kelvane::test_support::RecordingPlatform;

// Exercises the Qt layer one helper at a time: each test builds a box, label, locale or rectangle,
// calls the helper and compares what comes back with fixed values. Errors are observed through a
// RecordingPlatform held in the test's scope, which collects the messages that would have been
// shown, in order. The two error tests cover both routes to it, a handler wrapped in guarded and
// an event whose receiver throws. The second route runs through the application object, so main
// builds a KelvaneApplication before the tests start.
Q_DECLARE_METATYPE(kelvane::MessageKind)

namespace {

// An object whose events fail the way a handler's error would.
class FailingReceiver final : public QObject {
public:
    // Counts the events that got past both throws, so a failing event leaves it unchanged.
    int handled = 0;
    bool event(QEvent* event) override
    {
        // A standard exception carries words that can be shown.
        if (event->type() == QEvent::User)
            throw std::runtime_error("Data file is locked");
        // An int carries no text, so whoever catches it has to supply its own wording.
        if (event->type() == QEvent::User + 1)
            throw 42;
        ++handled;
        return true;
    }
};

} // namespace

// Table-driven tests pair a _data slot with the slot of the same name; Qt Test runs the second
// once for each row of the first.
class PlatformQtTest final : public QObject {
    Q_OBJECT
private slots:
    void messageBoxShowsTextLinesUnderTheProgramName_data()
    {
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::newRow("warning") << MessageKind::Warning << QMessageBox::Warning;
        QTest::newRow("error") << MessageKind::Error << QMessageBox::Critical;
        QTest::newRow("information") << MessageKind::Information << QMessageBox::Information;
    }
    void messageBoxShowsTextLinesUnderTheProgramName()
    {
        QFETCH(MessageKind, kind);
        QFETCH(QMessageBox::Icon, icon);
        // The carriage returns must come out as line feeds: "\r\r" in the argument is expected as
        // "\n\n" in the box, which keeps the blank line between heading and explanation.
        const auto box = kelvane::createMessageBox(kind, "INPUT ERROR\r\rEnter numeric data only.");
        QCOMPARE(box->windowTitle(), QStringLiteral("Kelvane"));
        QCOMPARE(box->text(), QStringLiteral("INPUT ERROR\n\nEnter numeric data only."));
        QCOMPARE(box->icon(), icon);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    }

    void questionBoxAnswersYesOrNo()
    {
        const auto box = kelvane::createQuestionBox("Exit from program?");
        QCOMPARE(box->windowTitle(), QStringLiteral("Kelvane"));
        QCOMPARE(box->text(), QStringLiteral("Exit from program?"));
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        // Enter answers Yes and Escape answers No, so dismissing the question never counts as
        // agreement.
        QCOMPARE(box->standardButton(box->defaultButton()), QMessageBox::Yes);
        QCOMPARE(box->standardButton(box->escapeButton()), QMessageBox::No);
    }

    // Qt keeps override cursors on a stack, where two pushes need two restores. The platform must
    // behave as an on/off switch instead: a single false ends the busy state however often true
    // was set, and a further false does nothing.
    void busyCursorIsASettingNotAStack()
    {
        kelvane::QtPlatform platform;
        platform.SetBusyCursor(true);
        platform.SetBusyCursor(true);
        // Checked first because the next line dereferences the pointer, which is null when no
        // override is set.
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        platform.SetBusyCursor(false);
        QVERIFY(!QApplication::overrideCursor());
        platform.SetBusyCursor(false);
        QVERIFY(!QApplication::overrideCursor());
    }

    void guardedHandlerReportsItsErrorAndReturns()
    {
        RecordingPlatform recorder;
        bool after = false;
        // A full stop is added where the error text has none, so "File access denied" is recorded
        // as "File access denied."
        kelvane::guarded([] { throw std::runtime_error("File access denied"); });
        // Text that already ends in a full stop is left as it is, not given a second one.
        kelvane::guarded([] { throw std::runtime_error("Invalid numeric input."); });
        kelvane::guarded([] { throw 3; });
        // A body that does not throw runs to its end and adds no message, which the three expected
        // entries below confirm.
        kelvane::guarded([&] { after = true; });
        QVERIFY(after);
        const std::vector<RecordedMessage> expected = {
            { MessageKind::Error, "File access denied." },
            { MessageKind::Error, "Invalid numeric input." },
            { MessageKind::Error, "Unknown error." },
        };
        QVERIFY(recorder.messages == expected);
    }

    void applicationReportsAnErrorThatEscapesAnEventAndCarriesOn()
    {
        RecordingPlatform recorder;
        FailingReceiver receiver;
        QEvent failing(QEvent::User);
        QEvent unknown(static_cast<QEvent::Type>(QEvent::User + 1));
        QEvent ordinary(static_cast<QEvent::Type>(QEvent::User + 2));
        // sendEvent passes through the application object's notify, which is where the throw has
        // to be caught; if it were not, the exception would leave this call and end the test.
        QCoreApplication::sendEvent(&receiver, &failing);
        QCoreApplication::sendEvent(&receiver, &unknown);
        // The receiver still gets events after two failures, and its own true result is passed
        // back to the sender.
        QVERIFY(QCoreApplication::sendEvent(&receiver, &ordinary));
        QCOMPARE(receiver.handled, 1);
        const std::vector<RecordedMessage> expected = {
            { MessageKind::Error, "Data file is locked." },
            { MessageKind::Error, "Unknown error." },
        };
        QVERIFY(recorder.messages == expected);
    }

    void condenseToFitNarrowsOnlyACaptionThatWouldBeClipped()
    {
        QLabel fits(QStringLiteral("Exit"));
        fits.setFont(kelvane::systemFont(13, true));
        kelvane::condenseToFit(&fits, fits.sizeHint().width());
        // AnyStretch is the value of a font whose stretch was never set, so a caption that fits
        // exactly must not have been touched at all.
        QCOMPARE(fits.font().stretch(), int(QFont::AnyStretch));

        QLabel clipped(QStringLiteral("Visuospatial/Constructional Index score:"));
        clipped.setFont(kelvane::systemFont(13));
        // Nine tenths of the natural width forces condensing while staying within reach of the
        // lower bound of 70 checked below.
        const int room = clipped.sizeHint().width() * 9 / 10;
        kelvane::condenseToFit(&clipped, room);
        QVERIFY(clipped.font().stretch() < 100);
        QVERIFY(clipped.font().stretch() >= 70);
        QVERIFY(clipped.sizeHint().width() <= room);
        // Only the width of the letters may change; the height stays at 13 pixels.
        QCOMPARE(clipped.font().pixelSize(), 13);
    }

    // Frames of 1, 20, 1, 1 are openbox's; the screens are 1024 by 768 at
    // scale factor 1.5, 1280 by 1024 at scale 1 and a second screen with a
    // panel along its top.
    void windowsAreCentredAndNeverPartlyOffTheArea_data()
    {
        QTest::addColumn<QSize>("designed");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        const QMargins openbox(1, 20, 1, 1);
        // The frame makes the window 794 by 594. Centring gives (1280 - 794) / 2 = 243 and (1024 -
        // 594) / 2 = 215, and adding the frame's left 1 and top 20 gives the position 244, 235 of
        // the area inside the frame.
        QTest::newRow("fits: centred")
            << QSize(792, 573) << openbox << QRect(0, 0, 1280, 1024) << QRect(244, 235, 792, 573);
        // The frame takes 2 across and 21 down, which leaves 683 - 2 = 681 by 512 - 21 = 491.
        QTest::newRow("too large both ways: shrunk to the area")
            << QSize(792, 573) << openbox << QRect(0, 0, 683, 512) << QRect(1, 20, 681, 491);
        // Each direction is handled by itself: the width shrinks to 681 while the height stays
        // 400, centred at (512 - 421) / 2 = 45, plus 20 for the title bar.
        QTest::newRow("too wide only")
            << QSize(792, 400) << openbox << QRect(0, 0, 683, 512) << QRect(1, 65, 681, 400);
        // The area's own origin is added: 1280 + 115 + 1 = 1396 and 30 + 72 + 20 = 122.
        QTest::newRow("second screen below a panel")
            << QSize(792, 573) << openbox << QRect(1280, 30, 1024, 738) << QRect(1396, 122, 792, 573);
        // No room is left inside the frame, so the size stops at 1 by 1 and the frame's top left
        // corner stays at the area's origin.
        QTest::newRow("area smaller than the frame: title bar kept on it")
            << QSize(792, 573) << QMargins(10, 40, 10, 10) << QRect(0, 0, 15, 45) << QRect(10, 40, 1, 1);
    }
    void windowsAreCentredAndNeverPartlyOffTheArea()
    {
        QFETCH(QSize, designed);
        QFETCH(QMargins, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        const QRect place = kelvane::placeInArea(designed, frame, available);
        QCOMPARE(place, placed);
        const QRect framed = place.marginsAdded(frame);
        QVERIFY(framed.left() >= available.left() && framed.top() >= available.top());
        // The last row's frame, 21 by 51 around a 1 by 1 window, cannot fit in 15 by 45, so full
        // containment is asked only where it is possible.
        if (framed.width() <= available.width() && framed.height() <= available.height())
            QVERIFY(available.contains(framed));
    }

    void decimalSeparatorOfTheRegionalSettings_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<char>("separator");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << '.';
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ',';
        // This locale's separator does not fit in one ASCII char, so the point is expected in its
        // place.
        QTest::newRow("Arabic, outside ASCII") << QLocale(QLocale::Arabic, QLocale::Egypt) << '.';
    }
    void decimalSeparatorOfTheRegionalSettings()
    {
        QFETCH(QLocale, locale);
        QFETCH(char, separator);
        QCOMPARE(kelvane::decimalSeparatorOf(locale), separator);
    }
};

int main(int argc, char* argv[])
{
    // QTEST_MAIN would create a plain QApplication, whose notify lets exceptions through, so the
    // program's own application class is built here by hand.
    kelvane::KelvaneApplication application(argc, argv);
    PlatformQtTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "platform_qt_test.moc"
