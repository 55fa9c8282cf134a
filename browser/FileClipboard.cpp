/*
 * Puts file URLs on the desktop's clipboard in two forms at once, and reads them back from the
 * plain URL list alone.
 */
#include "browser/FileClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vantelm {

void TQtFileClipboard::SetFiles(const QList<QUrl>& files) {
    auto* data = new QMimeData;
    data->setUrls(files);
    // GNOME's file managers paste copied files from this form only.
    QByteArray gnome("copy");
    // Two files give "copy" and then one encoded URL on each of two lines, with no newline at the
    // end.
    for (const QUrl& file : files) gnome += '\n' + file.toEncoded();
    data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
    // The clipboard takes ownership of data.
    QGuiApplication::clipboard()->setMimeData(data);
}

QList<QUrl> TQtFileClipboard::Files() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasUrls() ? data->urls() : QList<QUrl>{};
}

}  // namespace vantelm
