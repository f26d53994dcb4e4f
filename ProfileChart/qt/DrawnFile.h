// A file drawn with QPainter in memory and then written whole
// (files/WholeFile.h), or not at all: what the chart's files and the
// report's PDF have in common.
#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>

class QIODevice;
class QPainter;
class QPdfWriter;

namespace kelvane {

QString pdfCreator(); // "Kelvane" and the version: the creator of every PDF

// Paints a PDF on file. Its pages have the size, margins and resolution of
// a high-resolution printer's A4 PDF output, so that text pages lie exactly
// as printed. False when the painting could not begin or end.
bool WritePdf(QIODevice& file, const QString& title, QPageLayout::Orientation orientation,
    const std::function<void(QPdfWriter&, QPainter&)>& paint);

// Draws the file in memory with paint, which returns false when it could
// not, and then writes it whole. Throws FileError naming the file and the
// reason when it is not written.
void WriteDrawnFile(const QString& path, const std::function<bool(QIODevice& file)>& paint);

} // namespace kelvane
