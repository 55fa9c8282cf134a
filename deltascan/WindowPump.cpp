#include "deltascan/WindowPump.h"

#include <QCoreApplication>

namespace vantelm {

void TWindowPump::ProcessMessages() { QCoreApplication::processEvents(); }

}  // namespace vantelm
