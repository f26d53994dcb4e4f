/*
 * Draws into a memory buffer and goes on to write the file only once the paint callback has
 * reported success, so a failed drawing leaves the path untouched. WritePdf can serve as the body
 * of such a callback, since it paints on a QIODevice and reports failure as false.
 */
#include "ProfileChart/qt/DrawnFile.h"

#include "files/WholeFile.h"
#include "settings/Settings.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace kelvane {

QString pdfCreator()
{
    return QStringLiteral("Kelvane %1").arg(QString::fromStdString(KelvaneVersion()));
}

bool WritePdf(QIODevice& file, const QString& title, QPageLayout::Orientation orientation,
    const std::function<void(QPdfWriter&, QPainter&)>& paint)
{
    QPdfWriter writer(&file);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Page size and orientation are set before begin, which starts the first page with the layout
    // then in force.
    writer.setPageOrientation(orientation);
    writer.setTitle(title);
    writer.setCreator(pdfCreator());
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    paint(writer, painter);
    return painter.end();
}

void WriteDrawnFile(const QString& path, const std::function<bool(QIODevice& file)>& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!paint(buffer))
        throw FileError(FileAccess::Write, "file", path.toStdString(), "the content could not be made", 0);
    buffer.close();
    WriteWholeFile(QFile::encodeName(path).toStdString(),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace kelvane
