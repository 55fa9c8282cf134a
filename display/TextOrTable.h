// Text lines, shown as a grid when they make a table, with a toggle between
// the grid and the plain text view.
#pragma once

#include <QWidget>
#include <optional>

#include "viewing/TextTable.h"

class QCheckBox;
class QStackedWidget;

namespace vantelm {

class TTableView;
class TTextView;

class TTextOrTable : public QWidget {
    Q_OBJECT

public:
    // textName is the text view's accessible name.
    TTextOrTable(const std::vector<TTextDiffLine>& lines, const QString& textName, QWidget* parent);

    TTextView& Text() const { return *FText; }
    // None when the lines are not a table.
    TTableView* Table() const { return FTable; }
    const std::optional<TTextTable>& Cells() const { return FCells; }
    QCheckBox* Toggle() const { return FToggle; }
    // Shows the grid, or the plain text.
    void ShowTable(bool table);
    // Moves both views to mark.
    void ShowMark(const TCellMark& mark);

private:
    std::optional<TTextTable> FCells;
    // Owned by the widget.
    QCheckBox* FToggle = nullptr;
    QStackedWidget* FStack;
    TTextView* FText;
    TTableView* FTable = nullptr;
};

}  // namespace vantelm
