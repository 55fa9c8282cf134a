#include "browser/EntryTableView.h"

#include <QDrag>
#include <QEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <utility>
#include <vector>

namespace vantelm {

namespace {

// The name column keeps room for this many characters, however narrow the
// list, before the list scrolls sideways.
constexpr int kNameChars = 12;

}  // namespace

TEntryTableView::TEntryTableView(int nameColumn, QWidget* parent) : QTableView(parent), FNameColumn(nameColumn) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setShowGrid(false);
    // Tab leaves the list for the preview, as in any list of files.
    setTabKeyNavigation(false);
    // Both ends of a long name tell entries apart: "sprite_frame_012" and its siblings.
    setTextElideMode(Qt::ElideMiddle);
    verticalHeader()->hide();
    // Every row the same height: the view then lays out 20,000 rows at once.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 4);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column != FNameColumn) FillNameColumn();
    });
}

void TEntryTableView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    if (model == nullptr) return;
    // A new listing, and every change of the rows shown (a filter), sizes
    // them anew, once the change is complete; a sort shows the same rows.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { FitColumns(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { FitColumnsSoon(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { FitColumnsSoon(); });
    FitColumns();
}

QModelIndex TEntryTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (model() == nullptr || model()->rowCount() == 0) return QTableView::moveCursor(action, modifiers);
    const QModelIndex current = currentIndex();
    switch (action) {
        case MoveHome: return model()->index(0, FNameColumn);
        case MoveEnd: return model()->index(model()->rowCount() - 1, FNameColumn);
        case MoveLeft:
        case MoveRight: {
            QScrollBar& bar = *horizontalScrollBar();
            bar.triggerAction(action == MoveLeft ? QAbstractSlider::SliderSingleStepSub
                                                 : QAbstractSlider::SliderSingleStepAdd);
            return current;
        }
        default: {
            const QModelIndex moved = QTableView::moveCursor(action, modifiers);
            return moved.isValid() ? moved.siblingAtColumn(FNameColumn) : moved;
        }
    }
}

void TEntryTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    FillNameColumn();
}

int TEntryTableView::NameLeast() const { return fontMetrics().horizontalAdvance(QLatin1Char('x')) * kNameChars; }

int TEntryTableView::OthersWidth() const {
    int width = 0;
    for (int column = 0; column < horizontalHeader()->count(); ++column)
        if (column != FNameColumn && !isColumnHidden(column)) width += columnWidth(column);
    return width;
}

void TEntryTableView::FillNameColumn() {
    if (model() == nullptr) return;
    horizontalHeader()->resizeSection(FNameColumn, std::max(NameLeast(), viewport()->width() - OthersWidth()));
}

void TEntryTableView::FitColumnsSoon() {
    if (std::exchange(FFitPending, true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FFitPending = false;
            if (model() != nullptr) FitColumns();
        },
        Qt::QueuedConnection);
}

void TEntryTableView::FitColumns() {
    const QAbstractItemModel* data = model();
    const int columns = data->columnCount();
    const int rows = data->rowCount();
    // The longest text of each column, measured once: widths follow the
    // count of characters closely enough in these short texts (numbers,
    // kinds, sides), and measuring 20,000 rows each would be a visible pause.
    std::vector<QString> longest(static_cast<size_t>(columns));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            if (column == FNameColumn) continue;
            QString text = data->index(row, column).data().toString();
            if (text.size() > longest[static_cast<size_t>(column)].size())
                longest[static_cast<size_t>(column)] = std::move(text);
        }
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) +
                       fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 2;
    for (int column = 0; column < columns; ++column) {
        if (column == FNameColumn) continue;
        const QString& text = longest[static_cast<size_t>(column)];
        // A column no entry fills says nothing about this archive; with no
        // entries at all, the headers still say what the list would show.
        setColumnHidden(column, rows > 0 && text.isEmpty());
        horizontalHeader()->resizeSection(column, std::max(horizontalHeader()->sectionSizeHint(column),
                                                           fontMetrics().horizontalAdvance(text) + margin));
    }
    FillNameColumn();
}

int TEntryTableView::ColumnsWidth() const { return NameLeast() + OthersWidth(); }

void TEntryTableView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // A new font or style changes every text's width.
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && model() != nullptr)
        FitColumns();
}

void TEntryTableView::startDrag(Qt::DropActions) {
    if (!OnDragOut) return;
    QMimeData* data = OnDragOut();
    if (data == nullptr) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

}  // namespace vantelm
