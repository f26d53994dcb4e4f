// Typing into the worksheet's score fields: the key filter on every typed
// character (a comma becomes a full stop, anything but digits, '-' and '.'
// is refused with a beep and a warning, clipboard shortcuts included), the
// six-character limit on key release, the context menu that pastes
// nothing, and the other ways text could reach a field past the filter:
// modified keys, dropping and input methods.
#include "tests/gui/WorksheetHarness.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTestEventList>
#include <QTimer>

#include <memory>

using kelvane::MessageKind;
using kelvane::test_support::messagesOf;
using kelvane::test_support::RecordingPlatform;
using kelvane::test_support::shownAs;
using kelvane::test_support::TwoWindows;

namespace {

// The text is compared whole with what the recorder caught, so the two carriage returns between
// heading and sentence count as much as the words.
const QString kNumericOnly = shownAs(MessageKind::Warning, "INPUT ERROR\r\rEnter numeric data only.");
const QString kTooLong = shownAs(MessageKind::Warning, "Maximum length of input is 6 characters.");

} // namespace

// Each test drives one or more score fields through real Qt events and then compares the field's
// text with the messages, and often the beeps, that the recording platform collected. A `_data`
// slot supplies the rows for the slot of the same name without the suffix.
class ScoreEntryKeysTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingPlatform> m_recorder;
    // The windows are built on this folder, so it has to exist before them and outlive them;
    // `cleanup` therefore releases the three in the reverse of the order in which `init` makes
    // them.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TwoWindows> m_windows;

    // Fields are numbered from 1 to 6 here, not from 0.
    QLineEdit* field(int k) const { return m_windows->field(k); }

private slots:
    // Runs before every test and every data row, so text, beeps and messages start afresh each
    // time and the counts below are exact totals for one row.
    void init()
    {
        m_recorder = std::make_unique<RecordingPlatform>();
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        m_windows = std::make_unique<TwoWindows>(*m_folder);
        QVERIFY(m_windows->showWorksheet());
        // The clipboard holds digits on purpose: the character filter alone would let them
        // through, so a paste that worked would show up as changed text and not as a refusal.
        QApplication::clipboard()->setText(QStringLiteral("95"));
    }

    void cleanup()
    {
        m_windows.reset();
        m_folder.reset();
        m_recorder.reset();
    }

    // The keys are only recorded here and replayed by the test itself. `refused` stands for both
    // the number of beeps and the number of warnings, which must agree.
    void typedKeysAreFilteredOneByOne_data()
    {
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("refused");

        QTestEventList digits;
        digits.addKeyClicks(QStringLiteral("-95.5"));
        QTest::newRow("digits, minus and point") << digits << "-95.5" << 0;

        QTestEventList comma;
        comma.addKeyClicks(QStringLiteral("95,5"));
        QTest::newRow("comma becomes a full stop") << comma << "95.5" << 0;

        QTestEventList letter;
        letter.addKeyClicks(QStringLiteral("9a5"));
        QTest::newRow("letter") << letter << "95" << 1;

        QTestEventList blank;
        blank.addKeyClicks(QStringLiteral("9 5"));
        QTest::newRow("blank") << blank << "95" << 1;

        QTestEventList punctuation;
        punctuation.addKeyClicks(QStringLiteral("9+e/"));
        QTest::newRow("other characters, one warning each") << punctuation << "9" << 3;

        // Were the paste to work, the clipboard's 95 would land after the typed 9 and the field
        // would read 995.
        QTestEventList ctrlV;
        ctrlV.addKeyClicks(QStringLiteral("9"));
        ctrlV.addKeyClick(Qt::Key_V, Qt::ControlModifier);
        QTest::newRow("Ctrl+V pastes nothing") << ctrlV << "9" << 1;

        QTestEventList shiftInsert;
        shiftInsert.addKeyClicks(QStringLiteral("9"));
        shiftInsert.addKeyClick(Qt::Key_Insert, Qt::ShiftModifier);
        QTest::newRow("Shift+Insert pastes nothing") << shiftInsert << "9" << 1;

        // Shift+Home selects the text, which Ctrl+X would then cut.
        QTestEventList ctrlX;
        // The refused Ctrl+X must leave the text selected and in place; Ctrl+C then has 88 to
        // copy, and the clipboard check at the end of the test would notice if it did.
        ctrlX.addKeyClicks(QStringLiteral("88"));
        ctrlX.addKeyClick(Qt::Key_Home, Qt::ShiftModifier);
        ctrlX.addKeyClick(Qt::Key_X, Qt::ControlModifier);
        ctrlX.addKeyClick(Qt::Key_C, Qt::ControlModifier);
        QTest::newRow("Ctrl+X and Ctrl+C refused") << ctrlX << "88" << 2;

        // Alt and the Windows key make commands: the letter is not typed and
        // nothing is said about it.
        QTestEventList altA;
        altA.addKeyClicks(QStringLiteral("9"));
        altA.addKeyClick(Qt::Key_A, Qt::AltModifier);
        QTest::newRow("Alt+A types nothing") << altA << "9" << 0;

        // The 5 is a character the filter accepts when typed plainly, so this row shows that Alt
        // alone keeps it out: otherwise the field would read 95.
        QTestEventList altShift;
        altShift.addKeyClicks(QStringLiteral("9"));
        altShift.addKeyClick(Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier);
        altShift.addKeyClick(Qt::Key_5, Qt::AltModifier);
        QTest::newRow("Alt+Shift+A and Alt+5 type nothing") << altShift << "9" << 0;

        QTestEventList meta;
        meta.addKeyClicks(QStringLiteral("9"));
        meta.addKeyClick(Qt::Key_E, Qt::MetaModifier);
        QTest::newRow("Meta+E types nothing") << meta << "9" << 0;

        // Traced: 1234 with the cursor moved back between 2 and 3; Delete takes the 3, Backspace
        // the 2, leaving 14; End goes behind the 4, Enter adds nothing, and 5 gives 145. None of
        // these keys may count as a refused character.
        QTestEventList editing;
        editing.addKeyClicks(QStringLiteral("1234"));
        editing.addKeyClick(Qt::Key_Left);
        editing.addKeyClick(Qt::Key_Left);
        editing.addKeyClick(Qt::Key_Delete);
        editing.addKeyClick(Qt::Key_Backspace);
        editing.addKeyClick(Qt::Key_End);
        editing.addKeyClick(Qt::Key_Return);
        editing.addKeyClicks(QStringLiteral("5"));
        QTest::newRow("arrows, Delete, Backspace, End and Enter keep working") << editing << "145" << 0;
    }
    void typedKeysAreFilteredOneByOne()
    {
        QFETCH(QTestEventList, keys);
        QFETCH(QString, text);
        QFETCH(int, refused);
        field(3)->setFocus();
        keys.simulate(field(3));
        QCOMPARE(field(3)->text(), text);
        QCOMPARE(m_recorder->beeps, refused);
        // The parentheses build a list of `refused` copies of the warning. With 0 the list is
        // empty, so the row also proves that no other message appeared.
        QCOMPARE(messagesOf(*m_recorder), QStringList(QList<QString>(refused, kNumericOnly)));
        // A warning must hand the focus back, or the next key typed would miss the field.
        QCOMPARE(QApplication::focusWidget(), field(3));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("95"));
    }

    void droppedTextIsRefused()
    {
        field(2)->setText(QStringLiteral("88"));
        // The events keep only a pointer to this object, so it is declared before them and
        // outlives both.
        QMimeData dragged;
        dragged.setText(QStringLiteral("abc"));
        const QPointF inside(10, 10);
        QDragEnterEvent enter(inside.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field(2), &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent drop(inside, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field(2), &drop);
        QCOMPARE(field(2)->text(), QStringLiteral("88"));
        // A refused drag is silent, unlike a refused key, which brings a warning.
        QVERIFY(m_recorder->messages.empty());
    }

    void inputMethodTextGoesThroughTheFilter_data()
    {
        QTest::addColumn<QString>("composed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("refused");
        QTest::addColumn<int>("cut");
        QTest::newRow("digits") << "95"
                                << "95" << 0 << 0;
        QTest::newRow("letter refused, comma a full stop") << "9a,5"
                                                           << "9.5" << 1 << 0;
        // U+FF15 is a digit by its Unicode category, so a filter asking `QChar::isDigit` would
        // accept it; only the ASCII digits may pass.
        QTest::newRow("full-width digit refused") << "9\uff15"
                                                  << "9" << 1 << 0;
        QTest::newRow("seventh character cut") << "1234567"
                                               << "123456" << 0 << 1;
        // What kelvane-report refuses as longer than six characters never
        // reaches Compute from an input method either.
        QTest::newRow("85.0001 cut to six") << "85.0001"
                                            << "85.000" << 0 << 1;
        QTest::newRow("a blank refused") << "8 5"
                                         << "85" << 1 << 0;
    }
    void inputMethodTextGoesThroughTheFilter()
    {
        QFETCH(QString, composed);
        QFETCH(QString, text);
        QFETCH(int, refused);
        QFETCH(int, cut);
        field(4)->setFocus();
        // The whole string arrives in a single event with no key press or release, so both the
        // filter and the six-character limit have to act without them.
        QInputMethodEvent commit;
        commit.setCommitString(composed);
        QApplication::sendEvent(field(4), &commit);
        QCOMPARE(field(4)->text(), text);
        QStringList expected(QList<QString>(refused, kNumericOnly));
        if (cut)
            expected << kTooLong;
        QCOMPARE(messagesOf(*m_recorder), expected);
    }

    void characterOutsideAsciiIsRefused()
    {
        field(1)->setFocus();
        QTest::keyClicks(field(1), QStringLiteral("9"));
        // The character is passed as the event's text, beside the key code, so the filter meets a
        // letter beyond ASCII just as a keyboard would send it.
        QTest::sendKeyEvent(QTest::Click, field(1), Qt::Key_Eacute, QStringLiteral("\u00e9"), Qt::NoModifier);
        QCOMPARE(field(1)->text(), QStringLiteral("9"));
        QCOMPARE(m_recorder->beeps, 1);
        QCOMPARE(messagesOf(*m_recorder), QStringList { kNumericOnly });
    }

    void seventhCharacterIsCutInThatFieldOnly_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");

        for (int k = 1; k <= 6; ++k) {
            QTestEventList seven;
            seven.addKeyClicks(QStringLiteral("1234567"));
            QTest::newRow(qPrintable(QStringLiteral("field %1, seventh at the end").arg(k)))
                << k << seven << "123456" << true;
        }
        // The cursor stands behind the 2 when 9 is typed, giving 1293456. Cutting keeps the first
        // six characters, 129345, so the old 6 is lost and not the new 9.
        QTestEventList middle;
        middle.addKeyClicks(QStringLiteral("123456"));
        middle.addKeyClick(Qt::Key_Home);
        middle.addKeyClick(Qt::Key_Right);
        middle.addKeyClick(Qt::Key_Right);
        middle.addKeyClicks(QStringLiteral("9"));
        QTest::newRow("typed in the middle, the last is dropped") << 4 << middle << "129345" << true;

        // Minus and point count towards the six characters.
        QTestEventList six;
        six.addKeyClicks(QStringLiteral("-99.75"));
        QTest::newRow("six characters stay") << 2 << six << "-99.75" << false;
    }
    void seventhCharacterIsCutInThatFieldOnly()
    {
        QFETCH(int, k);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, text);
        QFETCH(bool, cut);
        // Text set by the program is not cut, so every field can be given seven characters; the
        // field under test is emptied afterwards and the rest stay overlong as witnesses.
        for (int other = 1; other <= 6; ++other)
            m_windows->worksheet.setFieldText(other, "1234567");
        m_windows->worksheet.setFieldText(k, "");
        field(k)->setFocus();
        keys.simulate(field(k));
        QCOMPARE(field(k)->text(), text);
        // After a cut the remaining text is selected whole, so the next character typed replaces
        // it; without a cut nothing is selected.
        QCOMPARE(field(k)->selectedText(), cut ? text : QString());
        QCOMPARE(m_recorder->beeps, cut ? 1 : 0);
        QCOMPARE(messagesOf(*m_recorder), cut ? QStringList { kTooLong } : QStringList());
        // The other fields are measured only on their own key releases.
        for (int other = 1; other <= 6; ++other)
            if (other != k)
                QCOMPARE(field(other)->text(), QStringLiteral("1234567"));
    }

    void contextMenuPastesNothing()
    {
        field(2)->setText(QStringLiteral("88"));
        field(2)->setFocus();
        QStringList offered;
        // Starts as true so that the check below fails if the menu never opened or had no Paste
        // item.
        bool pasteEnabled = true;
        // The timer is set before the menu is requested because nothing in this test runs an event
        // loop: the callback can fire only from the menu's own loop, while `sendEvent` is still
        // waiting. Closing the menu at the end of the callback lets that call return.
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                // Qt puts the shortcut behind a tab in the item's text, so only the part before it
                // is compared with the translated name.
                const QString item = action->text().section(QLatin1Char('\t'), 0, 0);
                offered << item;
                if (item != QLineEdit::tr("&Paste"))
                    continue;
                pasteEnabled = action->isEnabled();
                // Triggered even when disabled, to show that the item has no effect: a working
                // paste would add 95 to the 88.
                action->trigger();
            }
            menu->close();
        });
        QContextMenuEvent request(
            QContextMenuEvent::Mouse, QPoint(5, 5), field(2)->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field(2), &request);
        // Finding Copy proves that the field's menu was really read; on failure the items found
        // are printed.
        QVERIFY2(offered.contains(QLineEdit::tr("&Copy")), qPrintable(offered.join(QLatin1Char('|'))));
        QVERIFY(offered.contains(QLineEdit::tr("&Paste")));
        QVERIFY(!pasteEnabled);
        QCOMPARE(field(2)->text(), QStringLiteral("88"));
        QVERIFY(m_recorder->messages.empty());
    }
};

// The class is declared in this source file, so its generated moc code has to be included after
// it.
QTEST_MAIN(ScoreEntryKeysTest)
#include "score_entry_keys_test.moc"
