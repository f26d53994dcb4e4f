/*
 * Lets the user choose where a report goes, settles its format and writes it there. The dialog
 * gives back only the filter's format, which documentFileFormat lets the name's extension
 * override.
 */
#include "TemplateResults/DocumentFile.h"

#include "TemplateResults/SaveDialog.h"
#include "files/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace kelvane {
namespace {

constexpr std::array<SaveFileType<DocumentFormat>, 2> kDocumentTypes { {
    { "OpenDocument text (*.odt)", "odt", DocumentFormat::Odt },
    { "HTML page (*.html *.htm)", "html", DocumentFormat::Html },
} };

} // namespace

DocumentFormat documentFileFormat(const ChosenDocumentFile& chosen)
{
    const QString suffix = QFileInfo(chosen.path).suffix().toLower();
    if (suffix == QLatin1String("odt"))
        return DocumentFormat::Odt;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return DocumentFormat::Html;
    // A name such as "report" or "report.txt" keeps the filter's format.
    return chosen.filterFormat;
}

std::unique_ptr<QFileDialog> createDocumentSaveDialog(QWidget* parent, const QString& proposedPath)
{
    // The proposed name also picks the starting filter: "report.htm" starts on HTML, "report" on
    // ODT.
    return createSaveDialog(parent, QStringLiteral("Save as Document"), kDocumentTypes,
        documentFileFormat({ proposedPath, DocumentFormat::Odt }), proposedPath);
}

ChosenDocumentFile chooseDocumentFileWithDialog(QWidget* parent, const QString& proposedPath)
{
    const std::unique_ptr<QFileDialog> dialog = createDocumentSaveDialog(parent, proposedPath);
    const auto [path, format] = runSaveDialog(*dialog, kDocumentTypes);
    return { path, format };
}

void saveReportDocument(const QString& path, const ReportDocument& document, DocumentFormat format)
{
    // The document is built whole before WriteWholeFile is called, so an exception while building
    // it leaves an existing file untouched.
    WriteWholeFile(QFile::encodeName(path).toStdString(), WriteReportDocument(document, format));
}

} // namespace kelvane
