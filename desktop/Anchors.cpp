/*
 * Works out each control's geometry from its designed rectangle and the total change in client
 * size, not from where the control is now. Clamping in one resize therefore never carries into the
 * next.
 */
#include "desktop/Anchors.h"

#include <QLabel>
#include <algorithm>

namespace vantelm {

namespace {

// One axis: both edges anchored stretches, the far edge alone moves, the
// near edge (or neither) stays.
std::pair<int, int> Span(int start, int length, int growth, bool nearEdge, bool farEdge) {
    // A length of 100 with growth of -120 becomes 0 rather than negative.
    if (nearEdge && farEdge) return {start, std::max(0, length + growth)};
    if (farEdge) return {start + growth, length};
    return {start, length};
}

}  // namespace

void TAnchoredLayout::Place(QWidget* control, QRect designed, unsigned anchors) {
    control->setGeometry(designed);
    // The pointer is kept without ownership, so the control must outlive every later Apply.
    FPlaced.push_back({control, designed, anchors});
}

void TAnchoredLayout::PlaceLabel(QLabel* label, QRect designed, unsigned anchors) {
    // Measured once, so a caption changed later does not alter the recorded size.
    const QSize fit = label->sizeHint();
    QRect rect(designed.topLeft(), fit);
    if (label->alignment() & Qt::AlignRight) rect.moveRight(designed.right());
    Place(label, rect, anchors);
}

void TAnchoredLayout::Apply(QSize client) const {
    // Negative when the window is smaller than designed.
    const int dx = client.width() - FDesigned.width();
    const int dy = client.height() - FDesigned.height();
    for (const TPlaced& placed : FPlaced) {
        const QRect& d = placed.Designed;
        const auto [x, w] = Span(d.x(), d.width(), dx, placed.Anchors & akLeft, placed.Anchors & akRight);
        const auto [y, h] = Span(d.y(), d.height(), dy, placed.Anchors & akTop, placed.Anchors & akBottom);
        placed.Control->setGeometry(x, y, w, h);
    }
}

}  // namespace vantelm
