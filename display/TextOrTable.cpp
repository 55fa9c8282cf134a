/*
 * Holds one text in up to two views stacked on each other: a plain one that is there for any text,
 * and a grid built only when the lines parse as a table. The check box drives the stack, and a
 * call to switch views goes through the box as well, so the two agree. Marks go to both views, so
 * the place is kept when the user switches.
 */
#include "display/TextOrTable.h"

#include <QCheckBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "display/TableView.h"
#include "display/TextView.h"

namespace vantelm {

TTextOrTable::TTextOrTable(const std::vector<TTextDiffLine>& lines, const QString& textName, QWidget* parent)
    : QWidget(parent), FCells(TableOf(lines)), FStack(new QStackedWidget(this)), FText(new TTextView(FStack)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FText->setObjectName(QStringLiteral("TextView"));
    FText->setAccessibleName(textName);
    FText->SetLines(lines);
    FStack->addWidget(FText);
    if (FCells) {
        FToggle = new QCheckBox(QStringLiteral("Show as ta&ble"), this);
        FToggle->setObjectName(QStringLiteral("TableToggle"));
        FToggle->setAccessibleName(QStringLiteral("Show as table"));
        FToggle->setToolTip(
            QStringLiteral("Show the tab-separated text as a grid, the first row as its header; "
                           "untick for the plain text"));
        // The grid gets its own copy of the table; FCells stays whole for Cells().
        FTable = new TTableView(*FCells, FStack);
        FTable->setObjectName(QStringLiteral("TableView"));
        FTable->setAccessibleName(QStringLiteral("Table"));
        FTable->setToolTip(QStringLiteral("The text's cells; changed cells are marked"));
        FStack->addWidget(FTable);
        layout->addWidget(FToggle);
        connect(FToggle, &QCheckBox::toggled, this, [this](bool on) { ShowTable(on); });
        // Done after the connection and after FTable is set: the toggled signal runs ShowTable,
        // which brings the grid to the front.
        FToggle->setChecked(true);
    }
    layout->addWidget(FStack, 1);
}

void TTextOrTable::ShowTable(bool table) {
    if (!FTable) return;
    // Setting the box calls this method again through its signal; the second call finds the box
    // already right, so it ends there.
    if (FToggle->isChecked() != table) FToggle->setChecked(table);
    FStack->setCurrentWidget(table ? static_cast<QWidget*>(FTable) : FText);
}

void TTextOrTable::ShowMark(const TCellMark& mark) {
    if (FTable) FTable->ShowMark(mark);
    FText->ShowLine(mark.Line);
}

}  // namespace vantelm
