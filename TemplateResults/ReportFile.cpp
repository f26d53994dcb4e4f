#include "TemplateResults/ReportFile.h"

#include "ProfileChart/qt/WholeFile.h"

#include <QIODevice>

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
    writeWholeFile(path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

} // namespace kelvane
