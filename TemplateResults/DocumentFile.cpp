#include "TemplateResults/DocumentFile.h"

#include "files/WholeFile.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <array>

namespace kelvane {
namespace {

struct DocumentFilter {
    DocumentFormat format;
    const char* filter;
    const char* suffix;
};

constexpr std::array<DocumentFilter, 2> kDocumentFilters { {
    { DocumentFormat::Odt, "OpenDocument text (*.odt)", "odt" },
    { DocumentFormat::Html, "HTML page (*.html *.htm)", "html" },
} };

const DocumentFilter& filterNamed(const QString& filter)
{
    for (const DocumentFilter& f : kDocumentFilters)
        if (filter == QLatin1String(f.filter))
            return f;
    return kDocumentFilters.front();
}

} // namespace

DocumentFormat documentFileFormat(const ChosenDocumentFile& chosen)
{
    const QString suffix = QFileInfo(chosen.path).suffix().toLower();
    if (suffix == QLatin1String("odt"))
        return DocumentFormat::Odt;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return DocumentFormat::Html;
    return chosen.filterFormat;
}

std::unique_ptr<QFileDialog> createDocumentSaveDialog(QWidget* parent, const QString& proposedPath)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Save as Document"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const DocumentFilter& f : kDocumentFilters)
        filters << QLatin1String(f.filter);
    dialog->setNameFilters(filters);
    const DocumentFilter& proposed = kDocumentFilters[static_cast<std::size_t>(
        documentFileFormat({ proposedPath, DocumentFormat::Odt }) == DocumentFormat::Html)];
    dialog->selectNameFilter(QLatin1String(proposed.filter));
    dialog->setDefaultSuffix(QLatin1String(proposed.suffix));
    QFileDialog* shown = dialog.get();
    QObject::connect(shown, &QFileDialog::filterSelected, shown, [shown](const QString& filter) {
        shown->setDefaultSuffix(QLatin1String(filterNamed(filter).suffix));
    });
    dialog->selectFile(proposedPath);
    return dialog;
}

ChosenDocumentFile chooseDocumentFileWithDialog(QWidget* parent, const QString& proposedPath)
{
    const std::unique_ptr<QFileDialog> dialog = createDocumentSaveDialog(parent, proposedPath);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return { dialog->selectedFiles().front(), filterNamed(dialog->selectedNameFilter()).format };
}

void saveReportDocument(const QString& path, const ReportDocument& document, DocumentFormat format)
{
    WriteWholeFile(QFile::encodeName(path).toStdString(), WriteReportDocument(document, format));
}

} // namespace kelvane
