/*
 * Fills in the file dialogs that open and save archives. Both kinds go through MakeArchiveDialog,
 * which takes the filters and default extension from the archive kinds table; only the open dialog
 * also recognises files by their content.
 */
#include "desktop/ArchiveOpenDialog.h"

#include <QFile>

#include "archive/kinds/ArchiveKinds.h"

namespace vantelm {

namespace {

// Savegames of extensions no row lists are LOD archives by their first bytes.
bool StartsLikeArchive(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray first = file.read(static_cast<qint64>(kLodMagic.size()));
    // A file shorter than the magic yields fewer bytes, and the span covers just those read.
    return StartsLikeLodArchive(
        std::span(reinterpret_cast<const uint8_t*>(first.constData()), static_cast<size_t>(first.size())));
}

// The length is passed along because a string_view need not end in a null.
QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

void MakeArchiveDialog(TFileDialog& dialog, TFileDialog::TKind kind, const char* title) {
    dialog.Kind = kind;
    dialog.Title = QString::fromLatin1(title);
    dialog.Filter = Latin1(kind == TFileDialog::TKind::Open ? ArchiveOpenFilter() : ArchiveFilter());
    dialog.DefaultExt = Latin1(kOtherFiles.DefaultExt);
    // Passed as a function, so no file is read while the dialog is being set up.
    if (kind == TFileDialog::TKind::Open) dialog.FirstFilterAlso = StartsLikeArchive;
}

}  // namespace

QString DefaultExtForFilter(int filterIndex) { return Latin1(DefaultExtOfFilter(filterIndex)); }

void MakeArchiveOpenDialog(TFileDialog& dialog) { MakeArchiveDialog(dialog, TFileDialog::TKind::Open, "Open"); }

void MakeArchiveSaveDialog(TFileDialog& dialog) { MakeArchiveDialog(dialog, TFileDialog::TKind::Save, "Save As"); }

}  // namespace vantelm
