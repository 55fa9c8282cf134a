#include "archive/imaging/ImageWarnings.h"

#include <QString>
#include <QtGlobal>

#include <mutex>

namespace vantelm {

namespace {

// Qt's handler is process-wide, and a run of adds converts bitmaps on
// several threads at once.
std::mutex gMutex;
int64_t gCount = 0;
std::string gFirst;
QtMessageHandler gPrevious = nullptr;

void Keep(QtMsgType, const QMessageLogContext&, const QString& message) {
    const std::lock_guard lock(gMutex);
    if (gCount++ == 0) gFirst = message.toStdString();
}

}  // namespace

TKtImageWarnings::TKtImageWarnings() { gPrevious = qInstallMessageHandler(Keep); }

TKtImageWarnings::~TKtImageWarnings() { qInstallMessageHandler(gPrevious); }

int64_t TKtImageWarnings::Count() {
    const std::lock_guard lock(gMutex);
    return gCount;
}

std::string TKtImageWarnings::First() {
    const std::lock_guard lock(gMutex);
    return gFirst;
}

}  // namespace vantelm
