// The notes box counts every text as the shared rule does, so the box and
// kelvane-report's --notes hold the user to the same limit.
#include "TemplateForm/core/NotesLength.h"
#include "TemplateForm/window/LimitedMemo.h"
#include "tests/support/NotesLengthCases.h"

#include <QTest>

class NotesLengthAgreementTest : public QObject {
    Q_OBJECT
private slots:
    void storedLengthIsTheSharedRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        for (const kelvane::test_support::NotesLengthCase& c : kelvane::test_support::NotesLengthCases())
            QTest::newRow(c.why) << QString::fromUtf8(c.utf8) << c.length;
    }
    void storedLengthIsTheSharedRule()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QCOMPARE(kelvane::LimitedMemo::storedLength(text), length);
    }

    // 125 emoji fill the box; a further character is refused when typed.
    void emojiFillTheBoxAtTwoUnitsEach()
    {
        kelvane::LimitedMemo memo(kelvane::kNotesBoxLimit);
        QString text;
        for (int e = 0; e < 125; ++e)
            text += QString::fromUtf8("\xF0\x9F\x98\x80");
        memo.setPlainText(text);
        QCOMPARE(kelvane::LimitedMemo::storedLength(memo.toPlainText()), kelvane::kNotesBoxLimit);
        memo.moveCursor(QTextCursor::End);
        QTest::keyClicks(&memo, QStringLiteral("x"));
        QCOMPARE(memo.toPlainText(), text);
    }
};

QTEST_MAIN(NotesLengthAgreementTest)
#include "notes_length_agreement_test.moc"
