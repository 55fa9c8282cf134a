#include "cli/ImageWarnings.h"

#include <QtGlobal>
#include <QString>

namespace vantelm::cli {

namespace {

// The program has one thread; Qt's handler is process-wide anyway.
int64_t gCount = 0;
std::string gFirst;
QtMessageHandler gPrevious = nullptr;

void Keep(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (gCount++ == 0) gFirst = message.toStdString();
}

}  // namespace

ImageWarnings::ImageWarnings() { gPrevious = qInstallMessageHandler(Keep); }

ImageWarnings::~ImageWarnings() { qInstallMessageHandler(gPrevious); }

int64_t ImageWarnings::Count() { return gCount; }

std::string ImageWarnings::First() { return gFirst; }

}  // namespace vantelm::cli
