#include "archive/imaging/ImageWarnings.h"

#include <QString>
#include <QtGlobal>

namespace vantelm {

namespace {

// The program has one thread; Qt's handler is process-wide anyway.
int64_t gCount = 0;
std::string gFirst;
QtMessageHandler gPrevious = nullptr;

void Keep(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (gCount++ == 0) gFirst = message.toStdString();
}

}  // namespace

TKtImageWarnings::TKtImageWarnings() { gPrevious = qInstallMessageHandler(Keep); }

TKtImageWarnings::~TKtImageWarnings() { qInstallMessageHandler(gPrevious); }

int64_t TKtImageWarnings::Count() { return gCount; }

std::string TKtImageWarnings::First() { return gFirst; }

}  // namespace vantelm
