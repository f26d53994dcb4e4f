/*
 * Turns a retest data set into editable text and back. The constructor copies the given set into
 * the controls, typedSet parses them again, and cmdSaveClick checks the result, asks for a path
 * and writes the file. The dialog is accepted only after the write, so savedPath is set by the
 * time exec returns Accepted. setSavePathChooser must be called before Save is pressed, since
 * there is no default chooser.
 */
#include "RepeatAssessment/window/RetestDataEditor.h"

#include "RepeatAssessment/core/RetestData.h"
#include "RepeatAssessment/core/RetestDataWriter.h"
#include "TemplateForm/core/NormativeModel.h"
#include "platform/Platform.h"
#include "platform/qt/Guarded.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstddef>

namespace kelvane {
namespace {

// The value arrays in the constructor and in typedSet, and the initialiser of RetestIndexNorms,
// follow this order; a column moved here must move there too.
constexpr const char* kColumnKeys[RetestDataEditor::kColumnCount] = { "m1", "sd1", "m2", "sd2", "r12", "n" };
// Beyond any retest sample and within an int; the reader has its own limit.
constexpr double kMaxTypedSampleSize = 1e9;
constexpr const char* kProvenanceCaptions[] = { "Name:", "Citation:", "Sample:", "Interval:", "Forms:" };
constexpr const char* kProvenanceNames[]
    = { "txtName", "txtCitation", "txtSample", "txtInterval", "txtForms" };

// Gives the constructor and typedSet one order for the text fields, the same as in
// kProvenanceCaptions and kProvenanceNames. The pointer leads into set, and i must be below 5.
std::string* provenanceField(RetestDataSet& set, std::size_t i)
{
    std::string* fields[] = { &set.name, &set.citation, &set.sample, &set.interval, &set.forms };
    return fields[i];
}

// The shortest text that reads back to the same number, with '.'.
QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

RetestDataEditor::RetestDataEditor(const RetestDataSet* set, const QString& path, QWidget* parent)
    : QDialog(parent)
    , m_proposedPath(path)
{
    setObjectName(QStringLiteral("dlgRetestDataEditor"));
    setWindowTitle(QStringLiteral("Retest data set"));
    if (set)
        m_start = std::make_unique<RetestDataSet>(*set);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < m_provenance.size(); ++i) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QLatin1String(kProvenanceNames[i]));
        field->setMaxLength(static_cast<int>(kMaxRetestTextLength));
        if (m_start)
            field->setText(QString::fromStdString(*provenanceField(*m_start, i)));
        form->addRow(QLatin1String(kProvenanceCaptions[i]), field);
        m_provenance[i] = field;
    }
    layout->addLayout(form);

    tblIndexes = new QTableWidget(kIndexCount, kColumnCount, this);
    tblIndexes->setObjectName(QStringLiteral("tblIndexes"));
    QStringList columns;
    for (const char* key : kColumnKeys)
        columns << QLatin1String(key);
    QStringList rows;
    for (int k = 1; k <= kIndexCount; ++k)
        rows << QLatin1String(kIndexAbbreviations[static_cast<std::size_t>(k)]);
    tblIndexes->setHorizontalHeaderLabels(columns);
    tblIndexes->setVerticalHeaderLabels(rows);
    tblIndexes->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tblIndexes->setTabKeyNavigation(true);
    for (int row = 0; row < kIndexCount; ++row) {
        // Mixing the optional with std::nullopt makes the conditional yield a temporary copy,
        // which the const reference keeps alive for the loop body. Without norms the zeros below
        // are never shown; the cells stay blank.
        const auto& norms = m_start ? m_start->indexes[static_cast<std::size_t>(row)] : std::nullopt;
        const double values[kColumnCount]
            = { norms ? norms->m1 : 0, norms ? norms->sd1 : 0, norms ? norms->m2 : 0, norms ? norms->sd2 : 0,
                  norms ? norms->r12 : 0, norms ? static_cast<double>(norms->n) : 0 };
        // Blank cells get an item too, because item() returns null for a cell without one and
        // typedSet dereferences it.
        for (int column = 0; column < kColumnCount; ++column)
            tblIndexes->setItem(
                row, column, new QTableWidgetItem(norms ? numberText(values[column]) : QString()));
    }
    layout->addWidget(tblIndexes);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("&Save..."));
    buttons->button(QDialogButtonBox::Save)->setObjectName(QStringLiteral("cmdSave"));
    connect(buttons, &QDialogButtonBox::accepted, this, guardedSlot(this, &RetestDataEditor::cmdSaveClick));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 480);
}

RetestDataEditor::~RetestDataEditor() = default;

RetestDataSet RetestDataEditor::typedSet() const
{
    RetestDataSet set;
    // No control shows these correlations, so they are carried over from the starting set;
    // otherwise saving would drop them.
    if (m_start)
        set.betweenOccasions = m_start->betweenOccasions;
    for (std::size_t i = 0; i < m_provenance.size(); ++i)
        *provenanceField(set, i) = m_provenance[i]->text().toStdString();
    for (int row = 0; row < kIndexCount; ++row) {
        bool anyGiven = false;
        for (int column = 0; column < kColumnCount; ++column)
            anyGiven = anyGiven || !tblIndexes->item(row, column)->text().trimmed().isEmpty();
        // An empty row is an Index the set does not hold.
        if (!anyGiven)
            continue;
        double values[kColumnCount] = {};
        for (int column = 0; column < kColumnCount; ++column) {
            QString text = tblIndexes->item(row, column)->text().trimmed();
            // A decimal comma is taken as the user's decimal point.
            text.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            values[column] = text.toDouble(&ok);
            if (!ok || !std::isfinite(values[column]))
                throw RetestDataError(std::string("indexes.")
                    + kIndexAbbreviations[static_cast<std::size_t>(row + 1)] + "." + kColumnKeys[column]
                    + ": not a number");
        }
        // The size is tested before the cast because converting a double that does not fit an int
        // is undefined. 30.5 is refused and 2e2 passes as 200; the sign is not checked here.
        const double n = values[5];
        if (n != std::floor(n) || std::fabs(n) > kMaxTypedSampleSize)
            throw RetestDataError(std::string("indexes.")
                + kIndexAbbreviations[static_cast<std::size_t>(row + 1)]
                + ".n: not a whole number of people");
        set.indexes[static_cast<std::size_t>(row)]
            = RetestIndexNorms { values[0], values[1], values[2], values[3], values[4], static_cast<int>(n) };
    }
    return set;
}

void RetestDataEditor::cmdSaveClick()
{
    RetestDataSet set;
    // ParseRetestData is called only for the exception it may throw; its result is dropped. After
    // an error or a cancelled file choice the dialog stays open with everything typed still in
    // place.
    try {
        set = typedSet();
        // Read back as the analysis will read the file: a set it would refuse
        // is reported now, not when the file is opened.
        ParseRetestData(RetestDataText(set), "(the edited set)");
    } catch (const RetestDataError& error) {
        ShowError(error.what());
        return;
    }
    const QString path = m_chooseSavePath(this, m_proposedPath);
    if (path.isEmpty())
        return;
    // If writing throws, the lines below are not reached: savedPath stays empty and the dialog is
    // not accepted.
    SaveRetestDataFile(QFile::encodeName(path).toStdString(), set);
    m_savedPath = path;
    accept();
}

} // namespace kelvane
