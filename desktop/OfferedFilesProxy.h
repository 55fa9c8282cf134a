// What Qt's own file dialog lists while its first filter is chosen: the
// files its patterns match, and files they do not match that a test on
// their path accepts (a LOD archive by its first bytes, whatever its
// name). Folders are always listed.
#pragma once

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <functional>

namespace vantelm {

class TOfferedFilesProxy : public QSortFilterProxyModel {
public:
    // patterns: the first filter's, "*.lod" and the like.
    TOfferedFilesProxy(const QStringList& patterns, std::function<bool(const QString& path)> also,
                       QObject* parent = nullptr);

    // Whether the first filter is the chosen one; with another, every row
    // the dialog's own name filter lets through is listed.
    void SetActive(bool active);

    // The file system model's own order (folders first): the proxy keeps it.
    void sort(int column, Qt::SortOrder order) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QList<QRegularExpression> FPatterns;
    std::function<bool(const QString&)> FAlso;
    bool FActive = true;
    // Each file is opened once to be judged, however often the view asks.
    mutable QHash<QString, bool> FJudged;
};

}  // namespace vantelm
