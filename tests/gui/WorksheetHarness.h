// The desktop program's two windows wired as main() wires them, for the Qt
// tests of the worksheet's score entry, data file and Compute: each test gets
// a recording platform and a data-file folder of its own, never the build
// folder.
#pragma once

#include "TemplateForm/window/RadioGroup.h"
#include "TemplateForm/window/TfrmTemplate.h"
#include "TemplateResults/TfrmTemplateResults.h"
#include "app/kelvane_report_cli.h"
#include "distrib/UniformRandom.h"
#include "tests/support/RecordingPlatform.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>
#include <string>
#include <vector>

namespace kelvane::test_support {

class TwoWindows {
public:
    explicit TwoWindows(const QTemporaryDir& dataFileFolder)
        : TwoWindows(dataFileFolder.path().toStdString())
    {
    }
    explicit TwoWindows(const std::string& dataFileFolder)
        : worksheet(dataFileFolder)
    {
        wire();
    }
    // The windows as the program creates them: the data file's place
    // decided for the running executable.
    TwoWindows() { wire(); }

    TfrmTemplate worksheet;
    TfrmTemplateResults results;

    template <class T> static T* control(const QWidget& window, const QString& name)
    {
        T* found = window.findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QLineEdit* field(int k) const
    {
        return control<QLineEdit>(worksheet, QStringLiteral("txtInput%1").arg(k));
    }
    QPlainTextEdit* notes() const
    {
        return control<QPlainTextEdit>(worksheet, QStringLiteral("memoComments"));
    }
    RadioGroup* group(const char* name) const { return control<RadioGroup>(worksheet, QLatin1String(name)); }
    QPushButton* worksheetButton(const char* name) const
    {
        return control<QPushButton>(worksheet, QLatin1String(name));
    }
    QPushButton* resultsButton(const char* name) const
    {
        return control<QPushButton>(results, QLatin1String(name));
    }

    // Types the texts into the score fields as a user would: from the first
    // field on, Tab after each.
    void typeScores(const QStringList& texts)
    {
        field(1)->setFocus();
        for (const QString& text : texts) {
            QWidget* typedInto = QApplication::focusWidget();
            QTest::keyClicks(typedInto, text);
            QTest::keyClick(typedInto, Qt::Key_Tab);
        }
    }

    void compute() { QTest::mouseClick(worksheetButton("cmdCompute"), Qt::LeftButton); }

    QStringList fieldTexts() const
    {
        QStringList texts;
        for (int k = 1; k <= 6; ++k)
            texts << field(k)->text();
        return texts;
    }

    bool showWorksheet()
    {
        worksheet.show();
        worksheet.activateWindow();
        return QTest::qWaitForWindowActive(&worksheet);
    }

    // The report view's lines.
    QStringList resultLines() const { return linesOf(QString::fromStdString(results.text())); }

    // Text split at its line ends, the line end after the last line starting
    // no further line.
    static QStringList linesOf(const QString& text)
    {
        QStringList lines = text.split(QLatin1Char('\n'));
        if (lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }

private:
    void wire()
    {
        worksheet.setResultsWindow(&results);
        results.setWorksheet(&worksheet);
    }
};

// kelvane-report run in-process from a fresh random stream, as its own
// program would start; its printed lines.
inline QStringList kelvaneReport(const std::vector<std::string>& arguments)
{
    SetUniformState(kUniformStartState);
    std::ostringstream out;
    std::ostringstream err;
    const ExitStatus status = RunKelvaneReport(arguments, out, err);
    if (status != ExitStatus::Done)
        qWarning("kelvane-report: status %d: %s", static_cast<int>(status), err.str().c_str());
    return TwoWindows::linesOf(QString::fromStdString(out.str()));
}

// A message as "Kind: text", its line separators shown as \r so that a
// failing comparison prints readably.
inline QString shownAs(MessageKind kind, const std::string& text)
{
    const char* name = kind == MessageKind::Warning ? "Warning"
        : kind == MessageKind::Error                ? "Error"
                                                    : "Information";
    return QLatin1String(name) + QStringLiteral(": ")
        + QString::fromStdString(text).replace(QLatin1Char('\r'), QStringLiteral("\\r"));
}

inline QStringList messagesOf(const RecordingPlatform& recorder)
{
    QStringList shown;
    for (const RecordedMessage& message : recorder.messages)
        shown << shownAs(message.kind, message.text);
    return shown;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace kelvane::test_support
