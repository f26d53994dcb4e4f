// Files that are never half-written: the content goes to a temporary file
// that replaces the old one only when it is whole.
#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace kelvane {

// Opens a QSaveFile on path and lets write fill it; write returns false when
// it could not. Throws std::runtime_error("Cannot write the file PATH:
// REASON") when the file cannot be opened, written or committed; the old
// file, if any, is then left as it was.
void writeWholeFile(const QString& path, const std::function<bool(QIODevice& file)>& write);

} // namespace kelvane
