#include "desktop/ArchiveOpenDialog.h"

#include "comparison/SaveChoice.h"

namespace vantelm {

namespace {

void MakeArchiveDialog(TFileDialog& dialog, TFileDialog::TKind kind, const char* title) {
    dialog.Kind = kind;
    dialog.Title = QString::fromLatin1(title);
    dialog.Filter = QString::fromLatin1(kArchiveFilter.data(), static_cast<qsizetype>(kArchiveFilter.size()));
    dialog.DefaultExt = QStringLiteral(".lod");
}

}  // namespace

QString DefaultExtForFilter(int filterIndex) {
    switch (filterIndex) {
        case 3: return QStringLiteral(".snd");
        case 4: return QStringLiteral(".vid");
        case 5: return QStringLiteral(".kyr");
        default: return QStringLiteral(".lod");
    }
}

void MakeArchiveOpenDialog(TFileDialog& dialog) {
    MakeArchiveDialog(dialog, TFileDialog::TKind::Open, "Open");
}

void MakeArchiveSaveDialog(TFileDialog& dialog) {
    MakeArchiveDialog(dialog, TFileDialog::TKind::Save, "Save As");
}

}  // namespace vantelm
