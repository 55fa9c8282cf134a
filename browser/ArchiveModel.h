// The archive's table as a Qt model: one row an entry, in table order, the
// listing read in one pass (extraction/EntryListing.h). It holds no file
// open; Reset hands it a fresh listing after the archive changed.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include "extraction/EntryListing.h"

namespace vantelm {

class TArchiveModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn { Name, Kind, Stored, Unpacked, Packing, Sides, Levels, Shared, ColumnCount };
    // What a column sorts by: numbers as numbers, sides by area.
    static constexpr int kSortRole = Qt::UserRole + 1;

    explicit TArchiveModel(QObject* parent = nullptr);

    void Reset(TArchiveListing listing);
    const TArchiveListing& Listing() const { return FListing; }
    const TEntrySummary& Entry(int row) const { return FListing.Entries.at(static_cast<size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TArchiveListing FListing;
};

// Sorting by any column and the filter: names that contain the typed text,
// ASCII letters in either case (a name's other bytes match only themselves).
class TEntryFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit TEntryFilter(QObject* parent = nullptr);
    void SetNameFilter(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString FFolded;
};

// Lower-cases the ASCII letters only, as the archives compare names.
QString FoldAscii(const QString& text);

}  // namespace vantelm
