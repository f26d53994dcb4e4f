// Every number the desktop program shows or keeps is written and read the same
// whatever locale the C library has been set to: the worksheet restored from a
// data file, a Compute through the real windows with its report, saved data
// file, profile chart (its texts and its description) and the run's JSON
// record and SVG chart from kelvane-report in the same process. QApplication
// sets the user's locale at start; the test then sets each locale that writes
// numbers differently from C and compares everything, byte for byte, with what
// the C locale gives.
#include "tests/gui/WorksheetHarness.h"
#include "tests/support/ProcessLocale.h"

#include "ProfileChart/core/ProfileChartModel.h"
#include "TemplateResults/ResultsChartCommands.h"

#include <QApplication>
#include <QTemporaryDir>

#include <clocale>

using kelvane::test::kForeignLocales;
using kelvane::test::ProcessLocale;
using kelvane::test_support::fileBytes;
using kelvane::test_support::kelvaneReport;
using kelvane::test_support::messagesOf;
using kelvane::test_support::RecordingPlatform;
using kelvane::test_support::TwoWindows;
using kelvane::test_support::writeFile;

namespace {

// Scores with decimals, so that each number shown has a decimal separator to
// get wrong, saved as the worksheet saves them.
const QByteArray kDataFile = "85.55 100.5 92.25 104 96.125 100   ";
const char* const kScores = "85.55,100.5,92.25,104,96.125,100";

void addChartTexts(const kelvane::ProfileChartModel& chart, QStringList& lines)
{
    const auto add = [&](const kelvane::ChartText& text) { lines << QString::fromStdString(text.text); };
    add(chart.title);
    add(chart.axisTitle);
    for (const auto& tick : chart.ticks)
        add(tick.label);
    add(chart.mean.label);
    add(chart.cutoff.label);
    lines << QString::fromStdString(chart.criterionPercent);
    for (const auto& index : chart.indexes) {
        for (const auto& line : index.heading)
            add(line);
        add(index.underHeading);
        add(index.scoreLabel);
    }
    for (const auto& line : chart.note)
        add(line);
    lines << TwoWindows::linesOf(QString::fromStdString(kelvane::ProfileChartDescription(chart)));
}

// Everything the program writes for kDataFile, section by section, under the
// locale in force.
QStringList everythingWritten()
{
    RecordingPlatform recorder;
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    const QString dataFile = folder.filePath(QStringLiteral("Kelvane.txt"));
    writeFile(dataFile, kDataFile);
    kelvane::SetUniformState(kelvane::kUniformStartState);

    QStringList lines;
    auto windows = std::make_unique<TwoWindows>(folder);
    lines << QStringLiteral("[restored fields]") << windows->fieldTexts();
    if (!windows->showWorksheet())
        qFatal("the worksheet did not show");
    windows->compute();
    lines << QStringLiteral("[messages]") << messagesOf(recorder);
    lines << QStringLiteral("[report]") << windows->resultLines();
    lines << QStringLiteral("[saved data file]") << QString::fromUtf8(fileBytes(dataFile));
    lines << QStringLiteral("[chart]");
    if (const auto& chart = windows->results.chartCommands().mostRecentChart())
        addChartTexts(*chart, lines);
    windows.reset();
    windows = std::make_unique<TwoWindows>(folder);
    lines << QStringLiteral("[fields restored from the saved file]") << windows->fieldTexts();
    windows.reset();

    lines << QStringLiteral("[kelvane-report --format json]")
          << kelvaneReport({ "--scores", kScores, "--format", "json" });
    lines << QStringLiteral("[kelvane-report --decimal-comma]")
          << kelvaneReport({ "--scores", kScores, "--decimal-comma" });
    const QString svg = folder.filePath(QStringLiteral("chart.svg"));
    kelvaneReport({ "--scores", kScores, "--chart", svg.toStdString() });
    lines << QStringLiteral("[kelvane-report --chart SVG]")
          << TwoWindows::linesOf(QString::fromUtf8(fileBytes(svg)));
    return lines;
}

} // namespace

class LocaleIndependenceTest final : public QObject {
    Q_OBJECT

    QStringList m_inC;

private slots:
    void initTestCase()
    {
        ProcessLocale c("C");
        m_inC = everythingWritten();
        // The C locale's texts are the program's own: points, no commas.
        QVERIFY(m_inC.contains(QStringLiteral("85.55")));
        QVERIFY(m_inC.contains(QStringLiteral("96.125")));
        QVERIFY(m_inC.contains(QString::fromLatin1(kDataFile)));
    }

    void sameTextsAsTheCLocale_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char* name : kForeignLocales)
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void sameTextsAsTheCLocale()
    {
        QFETCH(QString, locale);
        const ProcessLocale inForce(locale.toLatin1().constData());
        const QStringList written = everythingWritten();
        // Line by line first, so that a failure names the first line that differs.
        for (qsizetype i = 0; i < std::min(written.size(), m_inC.size()); ++i)
            QCOMPARE(written[i], m_inC[i]);
        QCOMPARE(written, m_inC);
    }
};

QTEST_MAIN(LocaleIndependenceTest)
#include "locale_independence_test.moc"
