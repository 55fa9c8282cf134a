/*
 * Runs a TFileDialog through a QFileDialog and writes the answer back into the same structure.
 * Execute first installs the proxy, if the first filter offers more than its patterns, then sets
 * up the box and follows filter changes while it is open. Qt reports a filter as text, so the list
 * from ShownFilters both fills the box and turns the chosen text back into a 1-based index.
 */
#include "desktop/FileDialog.h"

#include <QApplication>
#include <QFileDialog>

#include "controls/ApplicationErrors.h"
#include "desktop/NameFilters.h"
#include "desktop/OfferedFilesProxy.h"

namespace vantelm {

namespace {

QString WithoutDot(const QString& extension) {
    return extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
}

// The filters as Qt's dialog gets them. A first filter that offers more
// than its patterns match lets every file through to the proxy, which
// judges them.
QStringList ShownFilters(const TFileDialog& dialog) {
    QStringList filters = QtNameFilters(dialog.Filter);
    // "Lod Archives (*.lod)|*.lod" is shown as "Lod Archives (*.lod) (*)".
    if (dialog.FirstFilterAlso && !filters.isEmpty())
        filters[0] = dialog.Filter.section(QLatin1Char('|'), 0, 0) + QStringLiteral(" (*)");
    return filters;
}

// The shown list is searched first, because a first filter rewritten to "(*)" is not among those
// FilterIndexOf builds from dialog.Filter. FilterIndexOf then recognises a bare description; 0
// means neither matched.
int IndexOfChosen(const TFileDialog& dialog, const QStringList& shown, const QString& chosen) {
    const qsizetype at = shown.indexOf(chosen);
    return at >= 0 ? static_cast<int>(at + 1) : FilterIndexOf(dialog.Filter, chosen);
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
    const QStringList filters = ShownFilters(dialog);
    box.setNameFilters(filters);
    if (!filters.isEmpty()) {
        // An index outside the list falls back to the first filter: with three filters, 0 and 4
        // both select 1.
        const int index = dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size() ? dialog.FilterIndex : 1;
        box.selectNameFilter(filters[index - 1]);
    }
    box.setDefaultSuffix(WithoutDot(dialog.DefaultExt));
    if (!dialog.InitialDir.isEmpty()) box.setDirectory(dialog.InitialDir);
    if (!dialog.FileName.isEmpty()) box.selectFile(dialog.FileName);
}

// Qt's own dialog, with the proxy that lists what the first filter also offers.
TOfferedFilesProxy* OfferMore(QFileDialog& box, const TFileDialog& dialog) {
    if (!dialog.FirstFilterAlso) return nullptr;
    box.setOption(QFileDialog::DontUseNativeDialog);
    // The patterns come from dialog.Filter, not from the shown filter, whose "(*)" would match
    // every name and leave FirstFilterAlso unasked.
    auto* proxy = new TOfferedFilesProxy(FilterPatterns(dialog.Filter, 1), dialog.FirstFilterAlso, &box);
    box.setProxyModel(proxy);  // the dialog owns it
    return proxy;
}

}  // namespace

bool TQtFileDialogs::Execute(TFileDialog& dialog) {
    QFileDialog box(QApplication::activeWindow());
    // Comes before Prepare, as Qt wants DontUseNativeDialog set before the dialog's other
    // properties.
    TOfferedFilesProxy* proxy = OfferMore(box, dialog);
    Prepare(box, dialog);
    const QStringList shown = ShownFilters(dialog);
    // Prepare selected the filter before the slot below was connected, and a new proxy is active.
    // With FilterIndex 2 it would go on hiding files by the first filter's patterns.
    if (proxy != nullptr) proxy->SetActive(IndexOfChosen(dialog, shown, box.selectedNameFilter()) == 1);
    QObject::connect(&box, &QFileDialog::filterSelected, &box, [&box, &dialog, proxy, shown](const QString& chosen) {
        Guarded([&] {
            const int index = IndexOfChosen(dialog, shown, chosen);
            if (proxy != nullptr) proxy->SetActive(index == 1);
            if (index == 0 || index == dialog.FilterIndex) return;
            // Stored before the handler runs, which reads it to choose DefaultExt; the suffix is
            // set again afterwards to take that choice.
            dialog.FilterIndex = index;
            if (dialog.OnTypeChange) dialog.OnTypeChange();
            box.setDefaultSuffix(WithoutDot(dialog.DefaultExt));
        });
    });
    // A confirmed dialog without a file counts as cancelled, so FileName and FileNames keep their
    // values and constFirst below has an element to return.
    const bool accepted = box.exec() == QDialog::Accepted && !box.selectedFiles().isEmpty();
    const int index = IndexOfChosen(dialog, shown, box.selectedNameFilter());
    if (index != 0) dialog.FilterIndex = index;
    if (accepted) {
        dialog.FileNames = box.selectedFiles();
        dialog.FileName = dialog.FileNames.constFirst();
    }
    return accepted;
}

}  // namespace vantelm
