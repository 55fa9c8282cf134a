// A text that is a table shown as a grid: columns aligned, the first row as
// the header, cells not wrapped; removed and added rows coloured as in the
// text view, and the changed cells of a changed row marked (what they held
// before in their tooltip).
#pragma once

#include <QTableView>

#include "viewing/TextTable.h"

namespace vantelm {

class TTableView : public QTableView {
    Q_OBJECT

public:
    TTableView(TTextTable table, QWidget* parent);

    // Puts the current cell on mark and scrolls it into view.
    void ShowMark(const TCellMark& mark);
    // The grid row a row of the table is shown in: the header row, when kept,
    // is not repeated in the grid.
    int GridRow(size_t row) const;
    static const QColor kChangedCell;
};

}  // namespace vantelm
