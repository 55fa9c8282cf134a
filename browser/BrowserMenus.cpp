// The browser's Help menu and the list's context menu: the actions the
// menu bar has, offered where the user points or presses the Menu key.
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include "browser/BrowserQuestions.h"
#include "browser/BrowserWindow.h"
#include "browser/EntryTableView.h"
#include "display/SoundPlayer.h"

namespace vantelm {

namespace {

constexpr const char* kProgram = "vantelm-browser";

}  // namespace

void TBrowserWindow::CreateHelpMenu() {
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    AddAction(help, "ManualAction", QStringLiteral("&Manual"), QKeySequence::keyBindings(QKeySequence::HelpContents),
              &TBrowserWindow::ManualClick);
    AddAction(help, "AboutAction", QStringLiteral("&About vantelm-browser"), {}, &TBrowserWindow::AboutClick);
}

void TBrowserWindow::AboutClick() {
    const QString version = QCoreApplication::applicationVersion();
    FServices.Questions.Inform(
        QStringLiteral("About vantelm-browser"),
        QStringLiteral("%1%2\n\nLooks inside the LOD, SND and VID archives of the Quorvan games: previews their "
                       "files, takes files out and puts them in.\n\nLicence: GPL-3.0-or-later. There is no warranty.")
            .arg(QString::fromLatin1(kProgram), version.isEmpty() ? QString() : QLatin1Char(' ') + version));
}

// The desktop's help viewer shows manual pages by their man: address.
void TBrowserWindow::ManualClick() {
    if (!FServices.Opener.Open(QUrl(QStringLiteral("man:%1(1)").arg(QString::fromLatin1(kProgram)))))
        SetStatus(QStringLiteral("No help viewer opens manual pages here: read it with man %1 in a terminal")
                      .arg(QString::fromLatin1(kProgram)));
}

std::unique_ptr<QMenu> TBrowserWindow::MakeContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("ContextMenu"));
    const auto offer = [&](QAction* action) {
        if (action != nullptr) menu->addAction(action);
    };
    // What the selection takes first, then what the archive takes.
    if (FTable->selectionModel()->hasSelection()) {
        offer(FActions.OpenWith);
        offer(FActions.Extract);
        offer(FActions.Copy);
        offer(FActions.Rename);
        offer(FActions.Delete);
        offer(FActions.Properties);
        menu->addSeparator();
    }
    if (!FPath.empty()) {
        offer(FActions.ExtractAll);
        offer(FActions.Add);
        offer(FActions.Paste);
        menu->addSeparator();
        offer(FActions.Test);
        offer(FActions.SelectAll);
        offer(FActions.Reload);
    } else {
        offer(FActions.Open);
    }
    return menu;
}

void TBrowserWindow::ShowContextMenu(const QPoint& at) {
    const std::unique_ptr<QMenu> menu = MakeContextMenu();
    // The Menu key asks at the current row, a click where it was made.
    QPoint where = at;
    const QModelIndex current = FTable->currentIndex();
    if (!FTable->viewport()->rect().contains(at) && current.isValid()) where = FTable->visualRect(current).bottomLeft();
    menu->exec(FTable->viewport()->mapToGlobal(where));
}

}  // namespace vantelm
