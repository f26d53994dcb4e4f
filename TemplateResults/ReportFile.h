// Saving the report view's text to a file: exactly the view's lines with a
// CR LF pair between them, nothing added.
#pragma once

#include <QByteArray>
#include <QString>

namespace kelvane {

// The file's bytes for a view text whose lines are separated by '\n': each
// '\n' becomes CR LF, and the text is written in UTF-8 without a byte-order
// mark.
QByteArray reportFileBytes(const QString& viewText);

// Writes reportFileBytes(viewText) to path whole (WriteWholeFile in
// files/WholeFile.h: a new file is private to its owner, a replaced one
// keeps its mode, a link leads to its file, a device or pipe is written in
// place). Throws std::runtime_error naming the file and the reason when the
// file cannot be written.
void saveReportFile(const QString& path, const QString& viewText);

} // namespace kelvane
