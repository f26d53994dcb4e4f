// The results window's Save as Document...: the file dialog that offers an
// OpenDocument text or an HTML page, and the document written whole.
#pragma once

#include "Letter/ReportDocument.h"

#include <QString>

#include <memory>

class QFileDialog;
class QWidget;

namespace kelvane {

// Where Save as Document... writes: a path (empty when the user cancelled)
// and the format of the file-type filter chosen.
struct ChosenDocumentFile {
    QString path;
    DocumentFormat filterFormat = DocumentFormat::Odt;
};

// The format that the path's extension names when it is .odt, .html or
// .htm (any case), otherwise the one of the filter chosen.
DocumentFormat documentFileFormat(const ChosenDocumentFile& chosen);

// The save dialog: proposes proposedPath, offers ODT and HTML, adds the
// chosen filter's extension to a name typed without one and asks before
// replacing a file.
std::unique_ptr<QFileDialog> createDocumentSaveDialog(QWidget* parent, const QString& proposedPath);

// Runs that dialog; an empty path means the user cancelled.
ChosenDocumentFile chooseDocumentFileWithDialog(QWidget* parent, const QString& proposedPath);

// Writes the document to path whole, as the other saved files are written
// (files/WholeFile.h: a new file is private to its owner, a replaced one
// keeps its mode). Throws std::runtime_error naming the file and the reason
// when it cannot be written.
void saveReportDocument(const QString& path, const ReportDocument& document, DocumentFormat format);

} // namespace kelvane
