// The desktop program's two windows wired as main() wires them, for the Qt
// tests of the worksheet's score entry, data file and Compute: each test gets
// a recording platform and a data-file folder of its own, never the build
// folder.
#pragma once

#include "TemplateForm/window/RadioGroup.h"
#include "TemplateForm/window/TfrmTemplate.h"
#include "TemplateResults/TfrmTemplateResults.h"
#include "tests/support/RecordingPlatform.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace kelvane::test_support {

class TwoWindows {
public:
    explicit TwoWindows(const QTemporaryDir& dataFileFolder)
        : worksheet(dataFileFolder.path().toStdString())
    {
        worksheet.setResultsWindow(&results);
        results.setWorksheet(&worksheet);
    }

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

    bool showWorksheet()
    {
        worksheet.show();
        worksheet.activateWindow();
        return QTest::qWaitForWindowActive(&worksheet);
    }

    // The report view's lines: its text split at the line ends, the line end
    // after the last line starting no further line.
    QStringList resultLines() const
    {
        QStringList lines = QString::fromStdString(results.text()).split(QLatin1Char('\n'));
        if (lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
};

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
