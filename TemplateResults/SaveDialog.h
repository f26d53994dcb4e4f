// The save dialog of Save as Document... and Save Image..., built from a
// table of file types: the proposed name's type comes first selected, the
// extension of the type chosen is added to a name typed without one, and
// the dialog asks before a file is replaced.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <memory>
#include <utility>

namespace kelvane {

// One type of file a save dialog offers, and the format it is written in.
template <typename Format> struct SaveFileType {
    const char* filter; // as the dialog lists it: "PNG image (*.png)"
    const char* suffix; // added to a name typed without an extension
    Format format;
};

// The dialog titled title, proposing proposedPath, offering filters with
// filters[proposed] selected; choosing filters[i] makes suffixes[i] the
// extension of a bare name.
std::unique_ptr<QFileDialog> createSaveDialog(QWidget* parent, const QString& title,
    const QStringList& filters, const QStringList& suffixes, qsizetype proposed, const QString& proposedPath);

// The type whose filter is `filter`; the first for any other text.
template <typename Format, std::size_t N>
const SaveFileType<Format>& saveFileTypeNamed(
    const std::array<SaveFileType<Format>, N>& types, const QString& filter)
{
    for (const SaveFileType<Format>& type : types)
        if (filter == QLatin1String(type.filter))
            return type;
    return types.front();
}

// The dialog offering types, with the type of format `proposed` selected.
template <typename Format, std::size_t N>
std::unique_ptr<QFileDialog> createSaveDialog(QWidget* parent, const QString& title,
    const std::array<SaveFileType<Format>, N>& types, Format proposed, const QString& proposedPath)
{
    QStringList filters;
    QStringList suffixes;
    qsizetype selected = 0;
    for (const SaveFileType<Format>& type : types) {
        if (type.format == proposed)
            selected = filters.size();
        filters << QLatin1String(type.filter);
        suffixes << QLatin1String(type.suffix);
    }
    return createSaveDialog(parent, title, filters, suffixes, selected, proposedPath);
}

// Runs the dialog: the path chosen, empty when the user cancelled, and the
// format of the filter chosen.
template <typename Format, std::size_t N>
std::pair<QString, Format> runSaveDialog(
    QFileDialog& dialog, const std::array<SaveFileType<Format>, N>& types)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return { QString(), types.front().format };
    return { dialog.selectedFiles().front(), saveFileTypeNamed(types, dialog.selectedNameFilter()).format };
}

} // namespace kelvane
