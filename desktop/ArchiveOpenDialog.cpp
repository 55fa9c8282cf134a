/*
 * Fills in archive dialogs as data and shows nothing. Open and save share one helper and differ in
 * kind and title; fields such as FileName and InitialDir keep what the caller put there.
 */
#include "desktop/ArchiveOpenDialog.h"

#include "archive/kinds/ArchiveKinds.h"

namespace vantelm {

namespace {

// A string_view need not end in a null character, so its length goes along.
QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

void MakeArchiveDialog(TFileDialog& dialog, TFileDialog::TKind kind, const char* title) {
    dialog.Kind = kind;
    dialog.Title = QString::fromLatin1(title);
    dialog.Filter = Latin1(ArchiveFilter());
    dialog.DefaultExt = Latin1(kOtherFiles.DefaultExt);
}

}  // namespace

QString DefaultExtForFilter(int filterIndex) { return Latin1(DefaultExtOfFilter(filterIndex)); }

void MakeArchiveOpenDialog(TFileDialog& dialog) { MakeArchiveDialog(dialog, TFileDialog::TKind::Open, "Open"); }

void MakeArchiveSaveDialog(TFileDialog& dialog) { MakeArchiveDialog(dialog, TFileDialog::TKind::Save, "Save As"); }

}  // namespace vantelm
