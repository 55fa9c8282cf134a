// Every test program converts bitmaps with the Qt image work, installed
// before main as the adder's window installs it at start.
#include "archive/imaging/QtImageWork.h"

namespace {

const bool gInstalled = (vantelm::SetImageWorkSource(&vantelm::QtImageWork), true);

}  // namespace
