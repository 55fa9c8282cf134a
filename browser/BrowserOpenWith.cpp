// Open With: a file handed to another program and, once saved there with
// other content, offered back to the archive. Saves are told by content,
// not by time stamps: an editor that writes the same bytes again, or a
// clock that moves back, changes nothing.
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTemporaryDir>

#include "browser/ArchiveModel.h"
#include "browser/BrowserQuestions.h"
#include "browser/BrowserWindow.h"
#include "browser/EntryTableView.h"
#include "desktop/WindowParts.h"
#include "display/SoundPlayer.h"
#include "platform/Exceptions.h"

namespace vantelm {

namespace {

QString Text(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }

// Empty for a file that cannot be read (gone, or still being written).
QByteArray ContentHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return hash.result();
}

}  // namespace

QString TBrowserWindow::OwnFolder(const QString& prefix) {
    if (!FDragFolder) {
        FDragFolder = std::make_unique<QTemporaryDir>();
        if (!FDragFolder->isValid()) throw Exception("Cannot make a temporary folder for the files taken out");
    }
    return FDragFolder->filePath(QStringLiteral("%1%2").arg(prefix).arg(++FDrags));
}

void TBrowserWindow::OpenWithClick() {
    const QModelIndex current = FTable->selectionModel()->currentIndex();
    if (FPath.empty() || !current.isValid()) return;
    const TEntrySummary& entry = FModel->Entry(FFilter->mapToSource(current).row());
    // A folder of its own, so that the file keeps the name extract gives it.
    const QString folder = OwnFolder(QStringLiteral("open"));
    TExtractRequest request{{{entry.Index, entry.Name}},
                            {PathBytes(folder), false, false, "; extract it raw with Extract..."},
                            PalettesPath()};
    std::vector<std::string> written;
    RunChange([&] { written = ExtractEntries(FPath, request, {}); });
    if (written.empty()) return;
    const QString path = folder + QLatin1Char('/') + Text(written.front());
    FOpenedFiles[path] = ContentHash(path);
    if (FOpenedWatcher == nullptr) {
        FOpenedWatcher = new QFileSystemWatcher(this);
        connect(FOpenedWatcher, &QFileSystemWatcher::fileChanged, this, [this] { FOpenedTimer.start(); });
        connect(FOpenedWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { FOpenedTimer.start(); });
    }
    // The folder too: many editors save by renaming a new file over the old.
    FOpenedWatcher->addPath(path);
    FOpenedWatcher->addPath(folder);
    if (!FServices.Opener.Open(QUrl::fromLocalFile(path)))
        throw Exception("No program of the desktop opens " + PathBytes(path) +
                        "; choose one for files of its type in the desktop's settings, or use Extract...");
    SetStatus(QStringLiteral("Opened %1 in its program; save it there to add it back").arg(QFileInfo(path).fileName()));
}

void TBrowserWindow::CheckEditedFiles() {
    if (FBusy || FPath.empty()) {
        if (!FPath.empty()) FOpenedTimer.start();
        return;
    }
    for (auto& [path, known] : FOpenedFiles) {
        const QByteArray now = ContentHash(path);
        if (now.isEmpty() || now == known) continue;
        known = now;
        if (FOpenedWatcher != nullptr && !FOpenedWatcher->files().contains(path)) FOpenedWatcher->addPath(path);
        const QString question =
            QStringLiteral("%1 was saved in another program.\nAdd it back to %2, as Add Files does?")
                .arg(QFileInfo(path).fileName(), QFileInfo(Text(FPath)).fileName());
        if (FServices.Questions.Confirm(QStringLiteral("Update the archive"), question)) AddFiles({path});
    }
}

}  // namespace vantelm
