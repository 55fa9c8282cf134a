/*
 * Decides row by row what the dialog lists, trying the cheap tests first: folder, then name
 * patterns, then the test on the path, whose verdict is remembered. While inactive it lets every
 * row through.
 */
#include "desktop/OfferedFilesProxy.h"

#include <QFileInfo>
#include <QFileSystemModel>

namespace vantelm {

TOfferedFilesProxy::TOfferedFilesProxy(const QStringList& patterns, std::function<bool(const QString& path)> also,
                                       QObject* parent)
    : QSortFilterProxyModel(parent), FAlso(std::move(also)) {
    // The converted wildcards are anchored and so match whole names; "*.lod" also takes "A.LOD",
    // but not "a.lod.bak".
    for (const QString& pattern : patterns)
        FPatterns.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                            QRegularExpression::CaseInsensitiveOption));
}

void TOfferedFilesProxy::SetActive(bool active) {
    if (active == FActive) return;
    FActive = active;
    invalidateFilter();
}

// Sorts the source model instead of the proxy, whose rows then follow the source's order.
void TOfferedFilesProxy::sort(int column, Qt::SortOrder order) {
    if (sourceModel() != nullptr) sourceModel()->sort(column, order);
}

bool TOfferedFilesProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (!FActive) return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const QString path = index.data(QFileSystemModel::FilePathRole).toString();
    const QFileInfo info(path);
    if (path.isEmpty() || info.isDir()) return true;
    for (const QRegularExpression& pattern : FPatterns)
        if (pattern.match(info.fileName()).hasMatch()) return true;
    // A verdict lasts as long as the proxy, even if the file changes or the filter is switched
    // away and back.
    const auto judged = FJudged.constFind(path);
    if (judged != FJudged.constEnd()) return *judged;
    // Without a test nothing more is offered; calling an empty std::function would throw.
    const bool offered = FAlso && FAlso(path);
    FJudged.insert(path, offered);
    return offered;
}

}  // namespace vantelm
