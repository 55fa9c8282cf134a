// The list of entries: a table over the archive's model, one row a shown
// entry. Its columns take the width of their contents and the name column
// what is left, but never less than a dozen characters (the list scrolls
// sideways then), long names elided in the middle; columns that no entry
// fills are hidden; they fit again whenever the rows shown change. Every
// column can be widened by hand. Dragging selected rows out hands whatever OnDragOut
// makes of them to the drag; a drag of nothing starts nothing.
#pragma once

#include <QTableView>
#include <functional>

class QMimeData;

namespace vantelm {

class TEntryTableView : public QTableView {
    Q_OBJECT

public:
    // nameColumn takes the width the other columns leave.
    TEntryTableView(int nameColumn, QWidget* parent);

    void setModel(QAbstractItemModel* model) override;

    // The data of a drag of the selected rows; owned by the caller, none
    // when there is nothing to offer (the reason already shown).
    std::function<QMimeData*()> OnDragOut;

    // What the columns other than the name's take together, and the least
    // the name column takes: the width the list needs to show every column.
    int ColumnsWidth() const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The keys move from row to row, the name's cell current: Home and End
    // go to the first and last row, and Left and Right scroll the columns
    // into view instead of moving to a cell the row selection hides.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    // Sizes every column to its widest text, header included.
    void FitColumns();
    // The same once the events being handled are done: a filter removes
    // and inserts rows in many pieces.
    void FitColumnsSoon();
    // Gives the name column what the others leave.
    void FillNameColumn();
    int NameLeast() const;
    int OthersWidth() const;

    const int FNameColumn;
    bool FFitPending = false;
};

}  // namespace vantelm
