/*
 * Shows a text table as a read-only grid through a model that owns the table and works out texts,
 * colours and tooltips on request. When the first row is unchanged it serves only as the header,
 * so grid rows then lie one behind table rows. The model does its own shift by that offset, and
 * the view asks the model for it to turn a mark's table row into a grid row.
 */
#include "display/TableView.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QFontDatabase>
#include <QHeaderView>

namespace vantelm {

const QColor TTableView::kChangedCell(255, 225, 140);

namespace {

using TRowChange = TTableRow::TChange;

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// An invalid colour stands for no background. A changed row gets none of its own, since its
// changed cells are coloured one by one.
QColor RowBackground(TRowChange change) {
    switch (change) {
        case TRowChange::Removed: return {255, 215, 215};
        case TRowChange::Added: return {210, 245, 210};
        case TRowChange::Changed:
        case TRowChange::Same: break;
    }
    return {};
}

const char* RowMark(TRowChange change) {
    switch (change) {
        case TRowChange::Removed: return "- ";
        case TRowChange::Added: return "+ ";
        case TRowChange::Changed: return "* ";
        case TRowChange::Same: break;
    }
    return "";
}

class TTableModel : public QAbstractTableModel {
public:
    TTableModel(TTextTable table, QObject* parent) : QAbstractTableModel(parent), FTable(std::move(table)) {
        // A kept header is shown as the header only; a changed one stays in
        // the grid as well, where its marks can be seen.
        FFirst = !FTable.Rows.empty() && FTable.Rows[0].Change == TRowChange::Same ? 1 : 0;
    }

    // The number of table rows left out of the grid, 0 or 1. With five rows and a kept header it
    // is 1: the grid has four rows, and grid row 0 shows table row 1.
    size_t First() const { return FFirst; }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(FTable.Rows.size() - FFirst);
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(FTable.Columns);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const TTableRow& row = FTable.Rows[FFirst + static_cast<size_t>(index.row())];
        const auto column = static_cast<size_t>(index.column());
        // Differs may be shorter than the row, and a column past its end counts as unchanged.
        // Cells has no such check, so a row needs a cell for each of the table's columns.
        const bool differs = column < row.Differs.size() && row.Differs[column];
        const QColor background = differs ? TTableView::kChangedCell : RowBackground(row.Change);
        switch (role) {
            case Qt::DisplayRole: return Latin1(row.Cells[column]);
            case Qt::BackgroundRole: return background.isValid() ? QVariant(background) : QVariant();
            // The backgrounds are all light, so the text on them is set to black; under a dark
            // desktop theme it would otherwise be light on light.
            case Qt::ForegroundRole: return background.isValid() ? QVariant(QColor(Qt::black)) : QVariant();
            case Qt::ToolTipRole:
            case Qt::AccessibleDescriptionRole:
                if (differs) return QStringLiteral("Changed; was \"%1\"").arg(Latin1(row.Was[column]));
                if (row.Change == TRowChange::Removed) return QStringLiteral("Removed row");
                if (row.Change == TRowChange::Added) return QStringLiteral("Added row");
                return {};
            default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || FTable.Rows.empty()) return {};
        // The column titles come from the first row even when that row was changed and is in the
        // grid too.
        if (orientation == Qt::Horizontal) return Latin1(FTable.Rows[0].Cells[static_cast<size_t>(section)]);
        const TTableRow& row = FTable.Rows[FFirst + static_cast<size_t>(section)];
        return QString::fromLatin1(RowMark(row.Change)) + QString::number(row.Number);
    }

private:
    TTextTable FTable;
    size_t FFirst = 0;
};

}  // namespace

TTableView::TTableView(TTextTable table, QWidget* parent) : QTableView(parent) {
    // The model's parent is the view, which destroys it. GridRow casts the model back to this
    // class without a check, so a proxy or another model must not be put in its place.
    setModel(new TTableModel(std::move(table), this));
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font().pointSizeF());
    setFont(fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Measured once, after the model and the font are set, as the widths depend on both.
    resizeColumnsToContents();
    // Qt's corner button selects every cell; it says so to a screen reader.
    for (QAbstractButton* corner : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        corner->setAccessibleName(QStringLiteral("Select all cells"));
        corner->setToolTip(QStringLiteral("Select all cells"));
    }
}

// Answers -1 for the header row when it is kept out of the grid (0 - 1), which is why the
// subtraction is done on signed numbers.
int TTableView::GridRow(size_t row) const {
    return static_cast<int>(row) - static_cast<int>(static_cast<const TTableModel*>(model())->First());
}

void TTableView::ShowMark(const TCellMark& mark) {
    // A mark in a header that is not in the grid goes to the first grid row, in the same column.
    const QModelIndex index = model()->index(std::max(GridRow(mark.Row), 0), static_cast<int>(mark.Column));
    setCurrentIndex(index);
    scrollTo(index, QAbstractItemView::PositionAtCenter);
}

}  // namespace vantelm
