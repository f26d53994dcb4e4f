// The painter and the chart files: an SVG declares 150 x 100 mm and holds one interval bar per given
// Index where the model puts it, with caps or, past the axis, arrowheads;
// PNG, SVG and PDF are told apart by the name's extension; a file that
// cannot be written is reported and an existing one kept whole.
#include "ProfileChart/core/ProfileChartModel.h"
#include "ProfileChart/qt/ChartFiles.h"
#include "ProfileChart/qt/ProfileChartPainter.h"
#include "tests/ProfileChart/HandFilledRun.h"
#include "tests/ProfileChart/SvgBars.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using kelvane::AnalysisRun;
using kelvane::ChartIndex;
using kelvane::ProfileChartModel;

namespace {

// Indexes 2 and 5 missing; Index 4's interval runs past the top of the
// axis and the Total Scale's past the bottom.
AnalysisRun SampleRun()
{
    return kelvane::test_support::RunWithIndexes({ { 1, 74, 63.8, 84.2, 50 }, { 3, 104, 92.6, 115.4, 50 },
        { 4, 154, 140.7, 167.3, 50 }, { 6, 40, 32.8, 47.2, 50 } });
}

} // namespace

class ChartFilesTest final : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    ProfileChartModel m_chart = kelvane::BuildProfileChart(SampleRun());

private slots:
    void svgHoldsOneBarPerGivenIndexAtTheModelsPlaces()
    {
        const QString path = m_folder.filePath(QStringLiteral("chart.svg"));
        kelvane::WriteChartFile(m_chart, path);
        const kelvane::test_support::SvgBars svg = kelvane::test_support::ReadSvgBars(path);
        QVERIFY(svg.parsed);
        QCOMPARE(svg.title, QStringLiteral("Index score profile"));
        QCOMPARE(svg.description, QString::fromStdString(kelvane::ProfileChartDescription(m_chart)));
        // A size that fits a letter's text column, in the chart's proportions.
        QCOMPARE(svg.width, QStringLiteral("150mm"));
        QCOMPARE(svg.height, QStringLiteral("100mm"));

        // The drawing's canvas is the chart's own shape, so unit space maps
        // onto the whole of it.
        const QRectF canvas(QPointF(), kelvane::kChartFileSize);
        QCOMPARE(kelvane::chartRect(canvas), canvas);
        const double width = canvas.width();
        const double height = canvas.height();
        QList<const ChartIndex*> given;
        for (const ChartIndex& column : m_chart.indexes)
            if (column.given)
                given << &column;
        QCOMPARE(svg.bars.size(), given.size());
        for (qsizetype b = 0; b < given.size(); ++b) {
            const ChartIndex& column = *given[b];
            const QLineF& bar = svg.bars[b];
            QVERIFY2(qAbs(bar.x1() - column.x * width) < 0.01, qPrintable(QString::number(column.index)));
            QVERIFY(qAbs(bar.y1() - column.upperY * height) < 0.01);
            QVERIFY(qAbs(bar.y2() - column.lowerY * height) < 0.01);
            QVERIFY(bar.y1() >= m_chart.plot.top * height - 0.01);
            QVERIFY(bar.y2() <= m_chart.plot.bottom * height + 0.01);

            // Two segments end at each end of the bar: a level cap, or an
            // arrowhead meeting at the end where the interval runs on.
            for (const auto& [end, clipped] : { std::pair { bar.p1(), column.upperClipped },
                     std::pair { bar.p2(), column.lowerClipped } }) {
                int level = 0;
                int meeting = 0;
                for (const QLineF& segment : svg.ends) {
                    const bool touchesX = qAbs(segment.center().x() - end.x()) < 0.02 * width;
                    if (!touchesX)
                        continue;
                    if (segment.dy() == 0 && qAbs(segment.y1() - end.y()) < 0.01
                        && qAbs(segment.center().x() - end.x()) < 0.01)
                        ++level;
                    if (segment.dy() != 0
                        && (QLineF(segment.p1(), end).length() < 0.01
                            || QLineF(segment.p2(), end).length() < 0.01))
                        ++meeting;
                }
                QCOMPARE(level, clipped ? 0 : 1);
                QCOMPARE(meeting, clipped ? 2 : 0);
            }
        }
        QVERIFY(given[2]->upperClipped && given[3]->lowerClipped);
    }

    void formatFollowsTheExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("opening");
        QTest::newRow("png") << "c.png" << QByteArray("\x89PNG");
        QTest::newRow("upper-case PNG") << "C.PNG" << QByteArray("\x89PNG");
        QTest::newRow("svg") << "c.svg" << QByteArray("<?xml");
        QTest::newRow("pdf") << "c.pdf" << QByteArray("%PDF");
    }

    void formatFollowsTheExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, opening);
        const QString path = m_folder.filePath(name);
        kelvane::WriteChartFile(m_chart, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith(opening));
    }

    void otherNamesAreRefused()
    {
        const QString path = m_folder.filePath(QStringLiteral("chart.jpg"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, kelvane::WriteChartFile(m_chart, path));
        QVERIFY(!QFile::exists(path));
    }

    void unwritableFileIsReportedAndTheOldOneKept()
    {
        // A folder where the file should be: not writable, whoever runs.
        QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("taken.png")));
        const QString taken = m_folder.filePath(QStringLiteral("taken.png"));
        try {
            kelvane::WriteChartFile(m_chart, taken);
            QFAIL("no error");
        } catch (const std::runtime_error& error) {
            QVERIFY(
                QString::fromUtf8(error.what())
                    .startsWith(
                        QStringLiteral("Cannot write the file %1: ").arg(QDir::toNativeSeparators(taken))));
        }
        QVERIFY(QFileInfo(taken).isDir());
    }
};

QTEST_MAIN(ChartFilesTest)
#include "chart_files_qtest.moc"
