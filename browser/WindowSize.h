// The size a window opens at: what it would like, within the screen's
// room, whatever the screen's scaling makes of that room.
#pragma once

#include <QRect>
#include <QSize>

namespace vantelm {

// wanted, shrunk to a share of available (the screen's available geometry,
// in the window's own pixels) that leaves room for the frame the window
// manager adds, but never below minimum, the size the layout needs.
QSize FittedWindowSize(QSize wanted, QSize minimum, const QRect& available);

}  // namespace vantelm
