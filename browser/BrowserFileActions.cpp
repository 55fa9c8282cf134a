// The browser's Copy and Paste of files, File > New Window and File > Open
// Recent: the actions that work across windows and archives.
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>

#include "browser/BrowserWindow.h"
#include "browser/FileClipboard.h"
#include "browser/RecentArchives.h"
#include "desktop/IniFile.h"
#include "desktop/WindowParts.h"

namespace vantelm {

namespace {

QString Text(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }

QString Files(qsizetype count) { return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count); }

// A new window steps down and right of the one it came from, so both show.
constexpr int kNewWindowStep = 32;

}  // namespace

void TBrowserWindow::CreateFileActions(QMenu* file) {
    FRecentMenu = file->addMenu(QStringLiteral("Open &Recent"));
    FRecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    FRecentMenu->setToolTipsVisible(true);
    FRecentMenu->menuAction()->setToolTip(QStringLiteral("The last ten archives opened"));
    connect(FRecentMenu, &QMenu::aboutToShow, this, [this] { Guarded([this] { FillRecentMenu(); }); });
    QAction* newWindow = AddAction(file, "NewWindowAction", QStringLiteral("&New Window"),
                                   QKeySequence::keyBindings(QKeySequence::New), &TBrowserWindow::NewWindowClick);
    newWindow->setToolTip(QStringLiteral("Another browser window, to copy files between archives (Ctrl+N)"));
    FActions.OpenWith = AddAction(file, "OpenWithAction", QStringLiteral("Open &With..."),
                                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}, &TBrowserWindow::OpenWithClick);
    FActions.OpenWith->setToolTip(
        QStringLiteral("Open the selected file in the desktop's program for it; a save there can be added back "
                       "(Enter, double click, Ctrl+Shift+O)"));
    FArchiveActions.push_back(FActions.OpenWith);
}

void TBrowserWindow::FillRecentMenu() {
    FRecentMenu->clear();
    const std::vector<std::string> paths = FRecent != nullptr ? FRecent->Paths() : std::vector<std::string>{};
    for (size_t position = 0; position < paths.size(); ++position) {
        const QString path = Text(paths[position]);
        // The digits 1 to 9, then 0, choose an entry from the keyboard.
        const QString text =
            QStringLiteral("&%1 %2").arg((position + 1) % 10).arg(QFileInfo(path).fileName().replace('&', "&&"));
        QAction* action = FRecentMenu->addAction(text);
        action->setObjectName(QStringLiteral("RecentAction%1").arg(position + 1));
        action->setToolTip(path);
        action->setStatusTip(path);
        connect(action, &QAction::triggered, this,
                [this, bytes = paths[position]] { Guarded([&] { OpenArchive(bytes); }); });
    }
    if (paths.empty()) FRecentMenu->addAction(QStringLiteral("No archives yet"))->setEnabled(false);
}

// An archive that opened is the newest of the list; a list that cannot be
// saved is told, and the archive is open all the same.
void TBrowserWindow::RememberRecent() {
    if (FRecent == nullptr) return;
    try {
        FRecent->Remember(FPath);
    } catch (const EIniFileException& failure) {
        SetStatus(StatusText() + QStringLiteral("; Open Recent cannot keep it: %1").arg(Text(failure.what())));
    }
}

TBrowserWindow* TBrowserWindow::OpenNewWindow() {
    auto* other = new TBrowserWindow(FServices);
    other->setAttribute(Qt::WA_DeleteOnClose);
    // What a test put in place of the desktop's goes on to the new window.
    if (FEntryQuestions != FOwnEntryQuestions.get()) other->SetEntryQuestions(*FEntryQuestions);
    if (FClipboard != FOwnClipboard.get()) other->SetFileClipboard(*FClipboard);
    other->SetRecentArchives(FRecent);
    other->FPalettes = FPalettes;
    other->resize(size());
    other->move(pos() + QPoint(kNewWindowStep, kNewWindowStep));
    other->show();
    return other;
}

void TBrowserWindow::CopyClick() {
    const std::unique_ptr<QMimeData> data(MakeDragData());
    if (data == nullptr) return;
    FClipboard->SetFiles(data->urls());
    SetStatus(QStringLiteral("Copied %1; Paste (Ctrl+V) adds them to an archive while this window stays open")
                  .arg(Files(data->urls().size())));
}

void TBrowserWindow::PasteClick() {
    if (FPath.empty()) return;
    QStringList paths;
    for (const QUrl& url : FClipboard->Files())
        if (url.isLocalFile()) paths << url.toLocalFile();
    if (paths.isEmpty()) {
        SetStatus(QStringLiteral("The clipboard holds no files to paste"));
        return;
    }
    AddFiles(paths);
}

}  // namespace vantelm
