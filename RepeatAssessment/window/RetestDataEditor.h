// The retest data set editor: the table of each Index's means, SDs,
// test-retest correlation and sample size with the set's provenance, saved
// as the JSON file the repeat assessment reads. What it saves is first read
// back by the same reader, so a set the analysis would refuse is never saved.
#pragma once

#include "settings/IndexCounts.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLineEdit;
class QTableWidget;

namespace kelvane {

struct RetestDataSet;

class RetestDataEditor final : public QDialog {
    Q_OBJECT
public:
    // Starts from set (its table, provenance and between-occasion
    // correlations) when given, else empty; path is proposed for the save.
    RetestDataEditor(const RetestDataSet* set, const QString& path, QWidget* parent = nullptr);
    ~RetestDataEditor() override;

    using PathChooser = std::function<QString(QWidget* parent, const QString& proposed)>;
    void setSavePathChooser(PathChooser chooser) { m_chooseSavePath = std::move(chooser); }

    // Where Save wrote the set; empty until then.
    const QString& savedPath() const { return m_savedPath; }

    // The table's columns, in the file's key order.
    static constexpr int kColumnCount = 6;

private:
    // The set the controls hold; throws RetestDataError naming the cell that
    // is not a number.
    RetestDataSet typedSet() const;
    void cmdSaveClick();

    QTableWidget* tblIndexes = nullptr;
    std::array<QLineEdit*, 5> m_provenance {}; // name, citation, sample, interval, forms
    std::unique_ptr<RetestDataSet> m_start;
    QString m_proposedPath;
    QString m_savedPath;
    PathChooser m_chooseSavePath;
};

} // namespace kelvane
