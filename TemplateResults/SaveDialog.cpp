/*
 * Builds a save dialog from two parallel lists, one index pairing each filter with its suffix, and
 * follows later filter changes.
 */
#include "TemplateResults/SaveDialog.h"

namespace kelvane {

std::unique_ptr<QFileDialog> createSaveDialog(QWidget* parent, const QString& title,
    const QStringList& filters, const QStringList& suffixes, qsizetype proposed, const QString& proposedPath)
{
    auto dialog = std::make_unique<QFileDialog>(parent, title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.at(proposed));
    dialog->setDefaultSuffix(suffixes.at(proposed));
    QFileDialog* shown = dialog.get();
    // The lambda copies both lists because the dialog outlives this call.
    QObject::connect(
        shown, &QFileDialog::filterSelected, shown, [shown, filters, suffixes](const QString& filter) {
            const qsizetype chosen = filters.indexOf(filter);
            // An unlisted filter gives index -1, which falls back to suffix 0.
            shown->setDefaultSuffix(suffixes.at(chosen < 0 ? 0 : chosen));
        });
    dialog->selectFile(proposedPath);
    return dialog;
}

} // namespace kelvane
