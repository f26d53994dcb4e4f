// The interval bars of a chart written as SVG, read back: every straight
// segment the painter drew in the bars' colour, split into the vertical bars
// and the caps or arrowheads at their ends.
#pragma once

#include "ProfileChart/qt/ProfileChartPainter.h"

#include <QFile>
#include <QLineF>
#include <QList>
#include <QStack>
#include <QXmlStreamReader>

namespace kelvane::test_support {

struct SvgBars {
    QList<QLineF> bars; // vertical, from the top end to the bottom end
    QList<QLineF> ends; // every other segment in the bars' colour
    QString title;
    QString description;
    QString width; // the drawing's declared size, as its svg element gives it
    QString height;
    bool parsed = false;
};

inline SvgBars ReadSvgBars(const QString& path)
{
    SvgBars found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return found;
    const QString barStroke = intervalBarColour().name();
    QXmlStreamReader xml(&file);
    QStack<QString> strokes; // the stroke of each open group
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g"))
            strokes.pop();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            found.width = attributes.value(QLatin1String("width")).toString();
            found.height = attributes.value(QLatin1String("height")).toString();
        } else if (xml.name() == QLatin1String("g")) {
            strokes.push(attributes.hasAttribute(QLatin1String("stroke"))
                    ? attributes.value(QLatin1String("stroke")).toString()
                    : (strokes.isEmpty() ? QString() : strokes.top()));
        } else if (xml.name() == QLatin1String("title")) {
            found.title = xml.readElementText();
        } else if (xml.name() == QLatin1String("desc")) {
            found.description = xml.readElementText();
        } else if (xml.name() == QLatin1String("polyline") && !strokes.isEmpty()
            && strokes.top() == barStroke) {
            const QStringList points = attributes.value(QLatin1String("points"))
                                           .toString()
                                           .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (qsizetype i = 1; i < points.size(); ++i) {
                const QStringList a = points[i - 1].split(QLatin1Char(','));
                const QStringList b = points[i].split(QLatin1Char(','));
                QLineF segment(a[0].toDouble(), a[1].toDouble(), b[0].toDouble(), b[1].toDouble());
                if (segment.dx() == 0 && segment.dy() != 0) {
                    if (segment.dy() < 0)
                        segment = QLineF(segment.p2(), segment.p1());
                    found.bars << segment;
                } else {
                    found.ends << segment;
                }
            }
        }
    }
    found.parsed = !xml.hasError();
    return found;
}

} // namespace kelvane::test_support
