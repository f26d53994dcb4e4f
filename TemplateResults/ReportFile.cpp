/*
 * Builds the complete bytes in memory before the file is touched, then writes them in one call.
 */
#include "TemplateResults/ReportFile.h"

#include "files/WholeFile.h"

#include <QFile>

namespace kelvane {

QByteArray reportFileBytes(const QString& viewText)
{
    QString text = viewText;
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toUtf8();
}

void saveReportFile(const QString& path, const QString& viewText)
{
    const QByteArray bytes = reportFileBytes(viewText);
    // The string_view only borrows the array, which lives until the call returns.
    WriteWholeFile(QFile::encodeName(path).toStdString(),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace kelvane
