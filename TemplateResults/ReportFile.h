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

// Writes reportFileBytes(viewText) to path, replacing any file there. The
// text goes to a temporary file that replaces the old one only when it is
// whole. Throws std::runtime_error naming the file and the reason when the
// file cannot be written.
void saveReportFile(const QString& path, const QString& viewText);

} // namespace kelvane
