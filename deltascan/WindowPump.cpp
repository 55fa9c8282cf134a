#include "deltascan/WindowPump.h"

#include <QCoreApplication>

namespace vantelm {

void TWindowPump::ProcessMessages() {
    if (std::chrono::steady_clock::now() - FLastPumped < kInterval) return;
    QCoreApplication::processEvents();
    // Measured after the handlers, so that a long one (a nested export) is
    // not followed by another round at once.
    FLastPumped = std::chrono::steady_clock::now();
}

}  // namespace vantelm
