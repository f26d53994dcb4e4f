/*
 * Gives a caller's writer a QSaveFile and turns a failure to open, write or commit into one
 * std::runtime_error naming the path.
 */
#include "ProfileChart/qt/WholeFile.h"

#include <QDir>
#include <QSaveFile>

#include <stdexcept>

namespace kelvane {

void writeWholeFile(const QString& path, const std::function<bool(QIODevice& file)>& write)
{
    QSaveFile file(path);
    const auto fail = [&path](const QString& reason) {
        throw std::runtime_error(QStringLiteral("Cannot write the file %1: %2")
                                     .arg(QDir::toNativeSeparators(path), reason)
                                     .toStdString());
    };
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    if (!write(file)) {
        // The writer may return false without a device error, so fixed words then stand in; the
        // reason is taken before cancelWriting() discards the temporary content.
        const QString reason = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QStringLiteral("the content could not be made");
        file.cancelWriting();
        fail(reason);
    }
    if (!file.commit())
        fail(file.errorString());
}

} // namespace kelvane
