// Files dropped on a window from a file manager: which drags a window takes
// and what a drop hands over. The verdicts are pure functions of the drag's
// data, so they are tested without a window or a drag.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QEvent;
class QMimeData;
class QObject;

namespace vantelm {

// The local paths a drop hands over, or why it is refused.
struct TDropVerdict {
    QStringList Paths;
    QString Refusal;
    bool Accepted() const { return Refusal.isEmpty(); }
};

// One or more files of this computer, nothing else.
TDropVerdict LocalFilesDrop(const QMimeData& data);
// Exactly one file of this computer.
TDropVerdict SingleLocalFileDrop(const QMimeData& data);

using TDropJudge = TDropVerdict (*)(const QMimeData&);

// Drag enter, move, leave or drop: the events a file target takes over
// entirely, so that no other handling (a line edit pasting the dragged text)
// sees them.
bool IsDragAndDropEvent(const QEvent& event);

// Handles one of those events for a file target. Drags that carry no URLs are not taken, the cursor
// shows it; any drag of URLs is taken, so that a refused drop reaches the
// user as an error rather than as a silent no-drop cursor. The error is
// raised once the drop has ended, through the event loop of target: a box
// shown inside the drop would keep the file manager waiting for its answer.
// An accepted drop hands its paths to take.
void HandleFileDropEvent(QObject& target, QEvent& event, TDropJudge judge,
                         const std::function<void(const QStringList&)>& take);

}  // namespace vantelm
