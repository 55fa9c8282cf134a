/*
 * Decides what a drop hands over and answers the drag events for a window. Enter and move look
 * only at whether there are URLs; the judge, for instance SingleLocalFileDrop, runs at the drop
 * itself. Accepted paths go to take while the drop is still being handled, whereas a refusal is
 * thrown later from the event loop.
 */
#include "desktop/FileDrops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "controls/ApplicationErrors.h"
#include "platform/Exceptions.h"

namespace vantelm {

TDropVerdict LocalFilesDrop(const QMimeData& data) {
    TDropVerdict verdict;
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty()) {
        verdict.Refusal = QStringLiteral("Only files can be dropped here");
        return verdict;
    }
    for (const QUrl& url : urls) {
        // A file manager may offer files of a remote share as URLs that
        // this program cannot open as paths.
        if (!url.isLocalFile() || url.toLocalFile().isEmpty()) {
            // One URL that is not a local file refuses the whole drop, so the paths gathered
            // before it go too.
            verdict.Paths.clear();
            verdict.Refusal =
                QStringLiteral("Only files of this computer can be dropped here, not %1").arg(url.toDisplayString());
            return verdict;
        }
        verdict.Paths << url.toLocalFile();
    }
    return verdict;
}

TDropVerdict SingleLocalFileDrop(const QMimeData& data) {
    TDropVerdict verdict = LocalFilesDrop(data);
    // A drop already refused keeps its first reason. Three local files give "Drop one file here,
    // not 3", so the count is read before the paths are cleared.
    if (verdict.Accepted() && verdict.Paths.size() != 1) {
        verdict.Refusal = QStringLiteral("Drop one file here, not %1").arg(verdict.Paths.size());
        verdict.Paths.clear();
    }
    return verdict;
}

bool IsDragAndDropEvent(const QEvent& event) {
    const QEvent::Type type = event.type();
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::DragLeave || type == QEvent::Drop;
}

void HandleFileDropEvent(QObject& target, QEvent& event, TDropJudge judge,
                         const std::function<void(const QStringList&)>& take) {
    switch (event.type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
            auto& drag = static_cast<QDragMoveEvent&>(event);
            if (drag.mimeData() != nullptr && drag.mimeData()->hasUrls())
                drag.acceptProposedAction();
            else
                drag.ignore();
            return;
        }
        case QEvent::Drop: {
            auto& drop = static_cast<QDropEvent&>(event);
            // Not taken at its enter either.
            if (drop.mimeData() == nullptr || !drop.mimeData()->hasUrls()) {
                drop.ignore();
                return;
            }
            drop.acceptProposedAction();
            const TDropVerdict verdict = judge(*drop.mimeData());
            if (verdict.Accepted()) {
                take(verdict.Paths);
            } else {
                const std::string message = verdict.Refusal.toLocal8Bit().toStdString();
                // The message is captured by value because this function has returned by the time
                // the call runs. With target as the context, Qt drops the call if target is
                // destroyed first.
                QMetaObject::invokeMethod(
                    &target, [message] { Guarded([&] { throw Exception(message); }); }, Qt::QueuedConnection);
            }
            return;
        }
        // A drag that leaves needs no answer.
        default: return;
    }
}

}  // namespace vantelm
