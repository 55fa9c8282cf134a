#include "browser/WindowSize.h"

#include <algorithm>

namespace vantelm {

namespace {

// The share of the screen a window may take before its frame is known: the
// title bar and borders of common window managers fit in the rest.
constexpr int kScreenPercent = 92;

int Fitted(int wanted, int minimum, int available) {
    return std::max(minimum, std::min(wanted, available * kScreenPercent / 100));
}

}  // namespace

QSize FittedWindowSize(QSize wanted, QSize minimum, const QRect& available) {
    if (available.isEmpty()) return wanted.expandedTo(minimum);
    return {Fitted(wanted.width(), minimum.width(), available.width()),
            Fitted(wanted.height(), minimum.height(), available.height())};
}

}  // namespace vantelm
