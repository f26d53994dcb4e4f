#include "TemplateResults/ReportFile.h"

#include <QDir>
#include <QSaveFile>

#include <stdexcept>

namespace kelvane {
namespace {

[[noreturn]] void throwWriteError(const QString& path, const QString& reason)
{
    throw std::runtime_error(QStringLiteral("Cannot write the file %1: %2")
                                 .arg(QDir::toNativeSeparators(path), reason)
                                 .toStdString());
}

} // namespace

QByteArray reportFileBytes(const QString& viewText)
{
    QString text = viewText;
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toUtf8();
}

void saveReportFile(const QString& path, const QString& viewText)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throwWriteError(path, file.errorString());
    const QByteArray bytes = reportFileBytes(viewText);
    if (file.write(bytes) != bytes.size())
        throwWriteError(path, file.errorString());
    if (!file.commit())
        throwWriteError(path, file.errorString());
}

} // namespace kelvane
