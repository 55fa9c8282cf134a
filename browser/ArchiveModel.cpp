/*
 * Presents an archive listing as a flat, read-only table and narrows and sorts it through a proxy.
 * Each cell has two values: a display value, and a sort key that differs where the shown text
 * would order badly. The proxy asks the model for the sort key when sorting, and for the displayed
 * name when filtering. The name and the typed text pass through the same ASCII folding, so the two
 * can be compared directly. A new listing replaces the old one whole, inside a model reset.
 */
#include "browser/ArchiveModel.h"

namespace vantelm {

namespace {

QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

QString SidesText(const TEntrySummary& row) {
    // Empty only when neither side is positive; a row with one positive side still shows both,
    // such as 64x0.
    if (row.Width <= 0 && row.Height <= 0) return {};
    return QStringLiteral("%1x%2").arg(row.Width).arg(row.Height);
}

QVariant Display(const TEntrySummary& row, int column) {
    switch (column) {
        case TArchiveModel::Name: return Text(row.Shown);
        case TArchiveModel::Kind: return Text(row.Kind);
        case TArchiveModel::Stored: return QVariant::fromValue<qlonglong>(row.StoredSize);
        case TArchiveModel::Unpacked: return QVariant::fromValue<qlonglong>(row.UnpackedSize);
        case TArchiveModel::Packing: return Text(row.Packing);
        case TArchiveModel::Sides: return SidesText(row);
        // Zero levels show as an empty cell instead of 0. Both branches are wrapped in QVariant
        // because the conditional needs one common type.
        case TArchiveModel::Levels: return row.Levels > 0 ? QVariant(row.Levels) : QVariant(QString());
        case TArchiveModel::Shared:
            return row.Shared > 0 ? QStringLiteral("%1 of %2").arg(row.SharedRank).arg(row.Shared) : QString();
        default: return {};
    }
}

// Sides sort by area: 16x64 (1024) comes after 32x16 (512), though as text it would come first.
// The width is widened before multiplying, so the product is formed in 64 bits. Shared names sort
// by how many entries share them, not by rank. The sizes fall through to Display, which already
// answers numbers.
QVariant SortKey(const TEntrySummary& row, int column) {
    switch (column) {
        case TArchiveModel::Name: return Text(row.Shown);
        case TArchiveModel::Sides: return QVariant::fromValue<qlonglong>(int64_t{row.Width} * row.Height);
        case TArchiveModel::Levels: return row.Levels;
        case TArchiveModel::Shared: return row.Shared;
        default: return Display(row, column);
    }
}

}  // namespace

QString FoldAscii(const QString& text) {
    QString folded = text;
    for (QChar& c : folded)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return folded;
}

TArchiveModel::TArchiveModel(QObject* parent) : QAbstractTableModel(parent) {}

void TArchiveModel::Reset(TArchiveListing listing) {
    // The swap must stay between these two calls: they make attached views and the proxy drop
    // indexes into the old rows.
    beginResetModel();
    FListing = std::move(listing);
    endResetModel();
}

int TArchiveModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children; answering the row count there would
    // turn the table into an endless tree.
    return parent.isValid() ? 0 : static_cast<int>(FListing.Entries.size());
}

int TArchiveModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TArchiveModel::data(const QModelIndex& index, int role) const {
    // The row is checked here because Entry raises on a row beyond the listing.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TEntrySummary& row = Entry(index.row());
    switch (role) {
        case Qt::DisplayRole: return Display(row, index.column());
        case kSortRole: return SortKey(row, index.column());
        case Qt::ToolTipRole:
            // A failure takes precedence over the note on shared names.
            if (!row.Failure.empty())
                return QStringLiteral("Cannot be read: %1").arg(QString::fromLocal8Bit(row.Failure));
            if (row.Shared > 0)
                return QStringLiteral("%1 entries share this name; this is number %2 in table order")
                    .arg(row.Shared)
                    .arg(row.SharedRank);
            return {};
        case Qt::TextAlignmentRole:
            if (index.column() == Stored || index.column() == Unpacked || index.column() == Levels)
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default: return {};
    }
}

QVariant TArchiveModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The headers follow the order of TColumn; a column added there needs its text here at the
    // same place, or the array is filled up with null pointers.
    static const char* const kHeaders[ColumnCount] = {"Name",    "Kind",  "Stored", "Unpacked",
                                                      "Packing", "Sides", "Levels", "Shared name"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(kHeaders[section]) : QVariant();
}

Qt::ItemFlags TArchiveModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

TEntryFilter::TEntryFilter(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(TArchiveModel::kSortRole);
    setFilterKeyColumn(TArchiveModel::Name);
}

void TEntryFilter::SetNameFilter(const QString& text) {
    const QString folded = FoldAscii(text);
    // The folded texts are compared, so changing only the case of ASCII letters does not filter
    // again.
    if (folded == FFolded) return;
    // Stored before the rows are invalidated, since filterAcceptsRow reads it.
    FFolded = folded;
    invalidateRowsFilter();
}

bool TEntryFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (FFolded.isEmpty()) return true;
    const QString name = sourceModel()->index(sourceRow, TArchiveModel::Name, sourceParent).data().toString();
    return FoldAscii(name).contains(FFolded);
}

}  // namespace vantelm
