/*
 * Passes text to QGuiApplication's clipboard, so the application object must exist first.
 */
#include "desktop/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vantelm {

void TQtClipboard::SetText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

}  // namespace vantelm
