// A drag from a file manager, sent straight to a widget: no drag session,
// no display needed.
#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace vantelm::test {

struct DropOutcome {
    bool EnterAccepted = false;
    bool DropAccepted = false;
};

// Enter, then drop, at the middle of target; then runs what the drop left
// for the event loop (a refusal reaches the error box there).
inline DropOutcome Drop(QWidget& target, const QMimeData& data) {
    const QPoint middle = target.rect().center();
    DropOutcome outcome;
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    outcome.EnterAccepted = enter.isAccepted();
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    outcome.DropAccepted = drop.isAccepted();
    QCoreApplication::processEvents();
    return outcome;
}

inline DropOutcome DropFiles(QWidget& target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    return Drop(target, data);
}

}  // namespace vantelm::test
