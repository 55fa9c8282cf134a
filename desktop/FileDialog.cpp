/*
 * Shows Qt's file dialog for a TFileDialog and writes the user's choices back into it. Prepare
 * copies the fields into the box before the filter signal is connected, so presetting the filter
 * cannot call OnTypeChange. While the box is open, a change of filter updates FilterIndex and lets
 * the window choose another default extension. After a cancel, FileName and FileNames stay as they
 * were.
 */
#include "desktop/FileDialog.h"

#include <QApplication>
#include <QFileDialog>

#include "controls/ApplicationErrors.h"
#include "desktop/NameFilters.h"

namespace vantelm {

namespace {

QString WithoutDot(const QString& extension) {
    return extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
}

void Prepare(QFileDialog& box, const TFileDialog& dialog) {
    const bool save = dialog.Kind == TFileDialog::TKind::Save;
    box.setWindowTitle(dialog.Title);
    box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save)
        box.setFileMode(QFileDialog::AnyFile);
    else
        box.setFileMode(dialog.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // Qt's own dialog then shows each description exactly as written.
    box.setOption(QFileDialog::HideNameFilterDetails);
    box.setOption(QFileDialog::DontConfirmOverwrite, save);
    const QStringList filters = QtNameFilters(dialog.Filter);
    box.setNameFilters(filters);
    if (!filters.isEmpty()) {
        // Out of range means the first filter: with five filters, 0 and 6 both become 1, while 5
        // selects filters[4].
        const int index = dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size() ? dialog.FilterIndex : 1;
        box.selectNameFilter(filters[index - 1]);
    }
    box.setDefaultSuffix(WithoutDot(dialog.DefaultExt));
    if (!dialog.InitialDir.isEmpty()) box.setDirectory(dialog.InitialDir);
    if (!dialog.FileName.isEmpty()) box.selectFile(dialog.FileName);
}

}  // namespace

bool TQtFileDialogs::Execute(TFileDialog& dialog) {
    QFileDialog box(QApplication::activeWindow());
    Prepare(box, dialog);
    QObject::connect(&box, &QFileDialog::filterSelected, &box, [&box, &dialog](const QString& chosen) {
        // The window's callback may throw, and Qt does not support exceptions that cross its
        // signal delivery.
        Guarded([&] {
            const int index = FilterIndexOf(dialog.Filter, chosen);
            if (index == 0 || index == dialog.FilterIndex) return;
            // Stored before the callback, which may read it to pick the extension.
            dialog.FilterIndex = index;
            if (dialog.OnTypeChange) dialog.OnTypeChange();
            box.setDefaultSuffix(WithoutDot(dialog.DefaultExt));
        });
    });
    const bool accepted = box.exec() == QDialog::Accepted && !box.selectedFiles().isEmpty();
    // Zero means the box's filter is not in the list, as when Filter is empty; FilterIndex then
    // keeps its value.
    const int index = FilterIndexOf(dialog.Filter, box.selectedNameFilter());
    if (index != 0) dialog.FilterIndex = index;
    if (accepted) {
        dialog.FileNames = box.selectedFiles();
        dialog.FileName = dialog.FileNames.constFirst();
    }
    return accepted;
}

}  // namespace vantelm
