// The list of entries: a table over the archive's model, one row a shown
// entry. Dragging selected rows out hands whatever OnDragOut makes of them
// to the drag; a drag of nothing starts nothing.
#pragma once

#include <QTableView>
#include <functional>

class QMimeData;

namespace vantelm {

class TEntryTableView : public QTableView {
    Q_OBJECT

public:
    explicit TEntryTableView(QWidget* parent);

    // The data of a drag of the selected rows; owned by the caller, none
    // when there is nothing to offer (the reason already shown).
    std::function<QMimeData*()> OnDragOut;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};

}  // namespace vantelm
