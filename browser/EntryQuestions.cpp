/*
 * Asks for a name and shows a report, each in a modal dialog built for the one call. The dialog
 * lives on the stack and owns its widgets, so all of them go when the method returns and nothing
 * is kept between calls. Both methods block in exec until the user closes the window.
 */
#include "browser/EntryQuestions.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vantelm {

// name is both the starting text and the result. It is written only after Rename; Cancel or Esc
// leaves it untouched. The text is not checked here, so it can come back empty or unchanged.
bool TQtEntryQuestions::AskNewName(const QString& oldName, QString& name) {
    QDialog dialog(FParent);
    dialog.setWindowTitle(QStringLiteral("Rename"));
    auto* form = new QFormLayout(&dialog);
    auto* edit = new QLineEdit(name, &dialog);
    edit->setObjectName(QStringLiteral("NewNameEdit"));
    edit->setAccessibleName(QStringLiteral("New name"));
    edit->setToolTip(QStringLiteral("The name %1 is to have, stored as typed (letters keep their case)").arg(oldName));
    // With everything selected, typing replaces the starting name at once.
    edit->selectAll();
    auto* label = new QLabel(QStringLiteral("&New name"), &dialog);
    label->setBuddy(edit);
    form->addRow(new QLabel(QStringLiteral("Rename %1").arg(oldName), &dialog));
    form->addRow(label, edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Rename"));
    buttons->button(QDialogButtonBox::Ok)->setToolTip(QStringLiteral("Give the file the new name"));
    buttons->button(QDialogButtonBox::Cancel)->setToolTip(QStringLiteral("Keep the name as it is"));
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return false;
    name = edit->text();
    return true;
}

void TQtEntryQuestions::ShowReport(const QString& title, const TReportLines& lines) {
    QDialog dialog(FParent);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* table = new QTableWidget(static_cast<int>(lines.size()), 2, &dialog);
    table->setObjectName(QStringLiteral("ReportTable"));
    table->setAccessibleName(title);
    table->setToolTip(title);
    table->setHorizontalHeaderLabels({QString(), QString()});
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        // The table takes ownership of the items.
        table->setItem(row, 0, new QTableWidgetItem(lines[static_cast<size_t>(row)].first));
        table->setItem(row, 1, new QTableWidgetItem(lines[static_cast<size_t>(row)].second));
    }
    table->resizeColumnsToContents();
    // The text column takes whatever width the captions leave when the dialog is widened.
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    buttons->button(QDialogButtonBox::Close)->setToolTip(QStringLiteral("Close (Esc)"));
    layout->addWidget(buttons);
    // Close has the reject role, so its click arrives as rejected; accepted needs no connection.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Measured after the columns were fitted. Columns of 300 and a frame of 1 want 342, raised to
    // 420. Ten rows of 30 give a height of 420; twenty would give 720 and are held to 560, where
    // the table scrolls.
    const int wanted = table->horizontalHeader()->length() + 2 * table->frameWidth() + 40;
    dialog.resize(std::max(420, wanted), std::min(560, 120 + table->verticalHeader()->length()));
    dialog.exec();
}

}  // namespace vantelm
