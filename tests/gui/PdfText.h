// PDF files for the tests of printing and of the saved PDFs: a printer that
// prints into a PDF file, standing in for a physical one, and PDF files read
// back with poppler's tools: the pages' text as pdftotext lays it out, the words with
// their places, and the document's information as pdfinfo gives it.
#pragma once

#include <QDate>
#include <QList>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace kelvane::test_support {

// A high-resolution printer on A4 paper whose output goes to a PDF file.
inline std::unique_ptr<QPrinter> pdfPrinter(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

inline QString popplerTool(const char* name)
{
    const QString tool = QStandardPaths::findExecutable(QLatin1String(name));
    if (tool.isEmpty())
        qFatal("%s (poppler-utils) is needed to read PDF files back", name);
    return tool;
}

inline QByteArray popplerOutput(const char* name, const QStringList& arguments)
{
    QProcess process;
    process.start(popplerTool(name), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("%s failed on %s", name, qPrintable(arguments.join(QLatin1Char(' '))));
    return process.readAllStandardOutput();
}

// The pages of a PDF file as pdftotext lays them out, each a list of lines
// with their trailing blanks removed and no empty line at the page's end.
inline QList<QStringList> pdfPages(const QString& path)
{
    QStringList pageTexts = QString::fromUtf8(
        popplerOutput("pdftotext", { QStringLiteral("-layout"), path, QStringLiteral("-") }))
                                .split(QLatin1Char('\f'));
    if (!pageTexts.isEmpty() && pageTexts.back().trimmed().isEmpty())
        pageTexts.removeLast();
    QList<QStringList> pages;
    for (const QString& pageText : pageTexts) {
        QStringList lines;
        for (const QString& line : pageText.split(QLatin1Char('\n'))) {
            QString trimmed = line;
            while (!trimmed.isEmpty() && trimmed.back().isSpace())
                trimmed.chop(1);
            lines << trimmed;
        }
        while (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        pages << lines;
    }
    return pages;
}

struct PdfWord {
    QString text;
    double left; // points from the page's left edge
    double top;
};

// The words of a one-page PDF file with their places, from pdftotext -bbox,
// line by line from the top and from left to right within a line.
inline QList<PdfWord> pdfWords(const QString& path)
{
    static const QRegularExpression word(
        QLatin1String(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re"));
    QList<PdfWord> words;
    const QString xml = QString::fromUtf8(
        popplerOutput("pdftotext", { QStringLiteral("-bbox"), path, QStringLiteral("-") }));
    for (const QRegularExpressionMatch& m : word.globalMatch(xml))
        words.append({ m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble() });
    std::sort(words.begin(), words.end(),
        [](const PdfWord& a, const PdfWord& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
    return words;
}

// One field of pdfinfo's answer ("Title", "Creator", "Pages", ...), or of
// its answer for one page ("Page 2 size"), blank runs in the field's name
// made single.
inline QString pdfInfo(const QString& path, const QString& field, int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    arguments << path;
    for (const QString& line :
        QString::fromUtf8(popplerOutput("pdfinfo", arguments)).split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && line.left(colon).simplified() == field.simplified())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// Lines with their blank runs made single and empty lines left out, for
// comparing a report's lines with pdftotext's reading of them.
inline QStringList simplifiedNonEmpty(const QStringList& lines)
{
    QStringList kept;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            kept << line.simplified();
    return kept;
}

// What is wrong with the footers of the pages, or nothing: every page ends
// with "Kelvane <version> · <yyyy-mm-dd> · Page <n> of <pages>", counted
// from 1, on the day of the test (or the day before, should the test run
// over midnight).
inline QString footerProblem(const QList<QStringList>& pages, const QString& version)
{
    const QDate today = QDate::currentDate();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString last = pages[i].isEmpty() ? QString() : pages[i].back().trimmed();
        bool found = false;
        for (const QDate& day : { today, today.addDays(-1) })
            found = found
                || last
                    == QStringLiteral("Kelvane %1 \u00b7 %2 \u00b7 Page %3 of %4")
                           .arg(version, day.toString(Qt::ISODate))
                           .arg(i + 1)
                           .arg(pages.size());
        if (!found)
            return QStringLiteral("page %1 of %2 ends with \"%3\"").arg(i + 1).arg(pages.size()).arg(last);
    }
    return {};
}

// The pages without their footer lines and the blank lines before them.
inline QList<QStringList> withoutFooters(QList<QStringList> pages)
{
    for (QStringList& page : pages) {
        if (!page.isEmpty())
            page.removeLast();
        while (!page.isEmpty() && page.back().isEmpty())
            page.removeLast();
    }
    return pages;
}

} // namespace kelvane::test_support
