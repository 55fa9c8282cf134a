/*
 * Runs the browser's main window: opens an archive, lists its entries through a name filter,
 * previews the current one, and extracts, adds, deletes or compacts on request. FPath is the open
 * archive, empty while there is none. OpenArchive and Reload read a listing into FModel, FFilter
 * passes it to FTable, and the table's current row drives FPreview. Work on the archive goes
 * through RunAction, which holds FBusy and ends with a Reload, so the list follows the disk.
 * Changes by other programs arrive through FWatcher and FChangeTimer and wait while FBusy is set.
 */
#include "browser/BrowserWindow.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>
#include <map>

#include "archive/common/NameEscapes.h"
#include "archive/kinds/ExplainedFailure.h"
#include "browser/ArchiveModel.h"
#include "browser/BrowserQuestions.h"
#include "browser/EntryPreview.h"
#include "browser/EntryQuestions.h"
#include "browser/EntryTableView.h"
#include "browser/FileClipboard.h"
#include "browser/InputLock.h"
#include "browser/WindowSize.h"
#include "controls/KtSpinEdit.h"
#include "desktop/ApplicationStart.h"
#include "desktop/ArchiveOpenDialog.h"
#include "desktop/FileDialog.h"
#include "desktop/FileDrops.h"
#include "desktop/WindowParts.h"
#include "desktop/WindowProgress.h"
#include "extraction/OutputFolder.h"
#include "platform/Exceptions.h"

namespace vantelm {

namespace {

// The filter follows the typing once the keys pause this long.
constexpr int kFilterPauseMs = 150;
// Another program's change is read once its writes pause this long.
constexpr int kChangePauseMs = 300;
// The size the window would like, before the screen has its say.
constexpr QSize kWantedSize(1000, 640);

QString Files(int count) { return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count); }

QString SizeText(int64_t bytes) { return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat); }

// For paths and messages, which are bytes in the local encoding. An entry's Shown name is UTF-8
// and goes through fromUtf8 instead.
QString Text(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }

// Asked as this process's own rights decide, not those it was started with.
bool CannotWrite(const std::string& path) { return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0; }

}  // namespace

// Members are initialized in the order the class declares them, so FOwnEntryQuestions and
// FOwnClipboard must be declared before the plain pointers that take their get(). The body has an
// order too: the filter gets its source before CreateControls hands it to the table, and
// UpdateActions comes last, when controls and actions exist, to set the state for no open archive.
TBrowserWindow::TBrowserWindow(TBrowserServices services, QWidget* parent)
    : QMainWindow(parent),
      FServices(services),
      FModel(new TArchiveModel(this)),
      FFilter(new TEntryFilter(this)),
      FWatcher(new QFileSystemWatcher(this)),
      FOwnEntryQuestions(std::make_unique<TQtEntryQuestions>(this)),
      FEntryQuestions(FOwnEntryQuestions.get()),
      FOwnClipboard(std::make_unique<TQtFileClipboard>()),
      FClipboard(FOwnClipboard.get()) {
    setObjectName(QStringLiteral("BrowserWindow"));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setFont(WindowFont());
    FFilter->setSourceModel(FModel);
    CreateControls();
    CreateMenus();
    // At a screen scaling of 2 a 1600 x 1000 screen has room for 800 x 500.
    const QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    resize(
        FittedWindowSize(kWantedSize, minimumSizeHint(), shownOn != nullptr ? shownOn->availableGeometry() : QRect()));

    // The three timers are single-shot, and starting a running one begins its wait again, so a
    // burst of events leads to one call. Letters typed 100 ms apart filter the list once, 150 ms
    // after the last of them.
    FFilterTimer.setSingleShot(true);
    FFilterTimer.setInterval(kFilterPauseMs);
    connect(&FFilterTimer, &QTimer::timeout, this, [this] { ApplyFilter(); });
    FOpenedTimer.setSingleShot(true);
    FOpenedTimer.setInterval(kChangePauseMs);
    // Runs CheckEditedFiles for files handed to other programs. It shares the pause with
    // FChangeTimer but not the timer, so a save there and a change to the archive do not put each
    // other off.
    connect(&FOpenedTimer, &QTimer::timeout, this, [this] { Guarded([this] { CheckEditedFiles(); }); });
    connect(FTable, &QAbstractItemView::activated, this, [this] { Guarded([this] { OpenWithClick(); }); });
    FChangeTimer.setSingleShot(true);
    FChangeTimer.setInterval(kChangePauseMs);
    connect(&FChangeTimer, &QTimer::timeout, this, [this] { Guarded([this] { FileMaybeChanged(); }); });
    connect(FWatcher, &QFileSystemWatcher::fileChanged, this, [this] { FChangeTimer.start(); });
    connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { FChangeTimer.start(); });
    setAcceptDrops(true);
    UpdateActions();
}

// Defined here, where the types behind the window's unique_ptr members are complete, as deleting
// them requires.
TBrowserWindow::~TBrowserWindow() = default;

// Builds the filter bar, the splitter with list and preview, and the status bar, then connects
// them. The table must have its model before the connections below, because setModel gives it the
// selection model they attach to; a later setModel would bring a new one and leave them on the
// old.
void TBrowserWindow::CreateControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* bar = new QHBoxLayout;
    FFilterEdit = Named(new QLineEdit(central), "FilterEdit");
    FFilterEdit->setAccessibleName(QStringLiteral("Filter"));
    FFilterEdit->setPlaceholderText(QStringLiteral("Filter names"));
    FFilterEdit->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel(QStringLiteral("F&ilter"), central);
    filterLabel->setBuddy(FFilterEdit);
    FPaletteEdit = Named(new TKtSpinEdit(central), "PaletteEdit");
    FPaletteEdit->setAccessibleName(QStringLiteral("Palette number for added sprites"));
    FPaletteEdit->setToolTip(FPaletteEdit->accessibleName());
    // 0 keeps a replaced sprite's own palette; no palette has a negative number.
    FPaletteEdit->SetMinValue(0);
    // Out of the Tab chain, where a Down meant for the list changed it:
    // Ctrl+P and Alt+P reach it.
    FPaletteEdit->setFocusPolicy(Qt::ClickFocus);
    FPaletteEdit->setFixedWidth(90);
    auto* paletteLabel = new QLabel(QStringLiteral("&Palette (for sprites)"), central);
    paletteLabel->setBuddy(FPaletteEdit);
    bar->addWidget(filterLabel);
    bar->addWidget(FFilterEdit, 1);
    bar->addSpacing(12);
    bar->addWidget(paletteLabel);
    bar->addWidget(FPaletteEdit);
    layout->addLayout(bar);

    FSplitter = Named(new QSplitter(Qt::Horizontal, central), "Splitter");
    // Neither the list nor the preview can be dragged down to nothing.
    FSplitter->setChildrenCollapsible(false);
    FTable = Named(new TEntryTableView(TArchiveModel::Name, FSplitter), "EntryList");
    FTable->setAccessibleName(QStringLiteral("Files in the archive"));
    FTable->setModel(FFilter);
    FTable->sortByColumn(-1, Qt::AscendingOrder);  // table order until a header is clicked
    FTable->viewport()->setAcceptDrops(true);
    // Drops on a scrolling view arrive at its viewport, not at the view, so the filter sits there;
    // eventFilter handles them.
    FTable->viewport()->installEventFilter(this);
    // data starts as null, so a drag whose files could not be written has nothing to offer.
    FTable->OnDragOut = [this]() -> QMimeData* {
        QMimeData* data = nullptr;
        Guarded([&] { data = MakeDragData(); });
        return data;
    };
    FPreview = new TEntryPreview(FServices.Opener, FSplitter);
    FSplitter->addWidget(FTable);
    FSplitter->addWidget(FPreview);
    FSplitter->setStretchFactor(0, 3);
    FSplitter->setStretchFactor(1, 2);
    layout->addWidget(FSplitter, 1);
    setCentralWidget(central);

    CreateStatusBar();

    connect(FFilterEdit, &QLineEdit::textChanged, this, [this] { ScheduleFilter(); });
    connect(FTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guarded([this] { ShowSelected(); }); });
    // Besides the actions, UpdateActions writes the "shown" count, so it follows the filter's row
    // changes as well as the selection.
    connect(FTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    connect(FFilter, &QAbstractItemModel::rowsInserted, this, [this] { UpdateActions(); });
    connect(FFilter, &QAbstractItemModel::rowsRemoved, this, [this] { UpdateActions(); });
    connect(FFilter, &QAbstractItemModel::modelReset, this, [this] { UpdateActions(); });
    connect(FFilter, &QAbstractItemModel::layoutChanged, this, [this] { UpdateActions(); });

    // The list, the preview, the filter, and round again; Down in the
    // filter goes to the list too.
    setTabOrder(FFilterEdit, FTable);
    // Lets eventFilter turn Down in the edit into a move to the list.
    FFilterEdit->installEventFilter(this);
    FTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTable, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Guarded([&] { ShowContextMenu(at); }); });
}

// The progress bar and the Cancel button are made once and stay hidden until an extract needs
// them.
void TBrowserWindow::CreateStatusBar() {
    FStatus = Named(new QLabel(statusBar()), "StatusLine");
    FStatus->setAccessibleName(QStringLiteral("Status"));
    FCount = Named(new QLabel(statusBar()), "CountLabel");
    FCount->setAccessibleName(QStringLiteral("Files shown"));
    FProgress = Named(new QProgressBar(statusBar()), "Progress");
    FProgress->setAccessibleName(QStringLiteral("Progress"));
    FProgress->setMaximumWidth(160);
    FProgress->hide();
    FCancel = Named(new QPushButton(QStringLiteral("Cancel"), statusBar()), "CancelButton");
    FCancel->setAccessibleName(QStringLiteral("Cancel the extract"));
    FCancel->setToolTip(QStringLiteral("Stop after the file being written; the files written stay (Esc)"));
    // A hidden button's shortcut does not fire, so Escape is taken only while Cancel is shown.
    FCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    FCancel->hide();
    // Sets a flag and no more. The running extract asks for it through its TWindowProgress, and
    // ExtractStatus reads it afterwards to word the result.
    connect(FCancel, &QPushButton::clicked, this, [this] { FStopRequested = true; });
    statusBar()->addWidget(FStatus, 1);
    statusBar()->addPermanentWidget(FProgress);
    statusBar()->addPermanentWidget(FCancel);
    statusBar()->addPermanentWidget(FCount);
}

// Makes an action, puts it in the menu and also on the window, so that its shortcut does not hang
// on the menu alone. The slot runs the handler inside Guarded. It captures handler by value
// because it outlives this call. The object name is how the action can be found from outside.
QAction* TBrowserWindow::AddAction(QMenu* menu, const char* name, const QString& text, const QList<QKeySequence>& keys,
                                   void (TBrowserWindow::*handler)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(action);
    addAction(action);
    connect(action, &QAction::triggered, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
    return action;
}

// Sorts the actions into lists as it makes them: FArchiveActions need an open archive,
// FWriteActions also one that can be written. Open, Quit and the focus and zoom actions are in
// neither, so UpdateActions leaves them enabled. A new action that touches the archive has to be
// put in the right list here.
void TBrowserWindow::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    FActions.Open = AddAction(file, "OpenAction", QStringLiteral("&Open..."),
                              QKeySequence::keyBindings(QKeySequence::Open), &TBrowserWindow::OpenClick);
    CreateFileActions(file);
    file->addSeparator();
    FArchiveActions.push_back(FActions.Extract = AddAction(file, "ExtractAction", QStringLiteral("&Extract..."),
                                                           {QKeySequence(Qt::CTRL | Qt::Key_E)},
                                                           &TBrowserWindow::ExtractSelectedClick));
    FArchiveActions.push_back(FActions.ExtractAll = AddAction(
                                  file, "ExtractAllAction", QStringLiteral("Extract &All..."),
                                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}, &TBrowserWindow::ExtractAllClick));
    FArchiveActions.push_back(FActions.Add =
                                  AddAction(file, "AddAction", QStringLiteral("A&dd Files..."),
                                            {QKeySequence(Qt::CTRL | Qt::Key_I), QKeySequence(Qt::Key_Insert)},
                                            &TBrowserWindow::AddClick));
    // back() is the action pushed just above, so this line must directly follow that push; another
    // push in between would put the wrong action under the read-only rule. The same holds for
    // Delete and Compact below.
    FWriteActions.push_back(FArchiveActions.back());
    file->addSeparator();
    AddAction(file, "QuitAction", QStringLiteral("&Quit"),
              {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)}, &TBrowserWindow::CloseClick);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    AddAction(edit, "FindAction", QStringLiteral("&Filter"), QKeySequence::keyBindings(QKeySequence::Find),
              &TBrowserWindow::FocusFilter);
    FActions.SelectAll = AddAction(edit, "SelectAllAction", QStringLiteral("Select &All"),
                                   QKeySequence::keyBindings(QKeySequence::SelectAll), &TBrowserWindow::SelectAllClick);
    AddAction(edit, "PaletteAction", QStringLiteral("&Palette Number"), {QKeySequence(Qt::CTRL | Qt::Key_P)},
              &TBrowserWindow::FocusPalette);
    edit->addSeparator();
    FArchiveActions.push_back(FActions.Delete = AddAction(edit, "DeleteAction", QStringLiteral("&Delete..."),
                                                          QKeySequence::keyBindings(QKeySequence::Delete),
                                                          &TBrowserWindow::DeleteClick));
    FWriteActions.push_back(FArchiveActions.back());
    FArchiveActions.push_back(AddAction(edit, "CompactAction", QStringLiteral("&Compact..."),
                                        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)},
                                        &TBrowserWindow::CompactClick));
    FWriteActions.push_back(FArchiveActions.back());
    CreateEntryActions(edit);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    FArchiveActions.push_back(FActions.Reload =
                                  AddAction(view, "ReloadAction", QStringLiteral("&Reload"),
                                            QKeySequence::keyBindings(QKeySequence::Refresh), &TBrowserWindow::Reload));
    AddAction(view, "ListAction", QStringLiteral("&List"), {QKeySequence(Qt::CTRL | Qt::Key_L)},
              &TBrowserWindow::FocusList);
    view->addSeparator();
    // Ctrl+plus is typed as Ctrl+Shift+= on many keyboards, and Qt matches
    // the shifted key only against a sequence that names the Shift.
    AddAction(view, "ZoomInAction", QStringLiteral("Zoom &In"),
              QKeySequence::keyBindings(QKeySequence::ZoomIn)
                  << QKeySequence(Qt::CTRL | Qt::Key_Equal) << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
              &TBrowserWindow::ZoomIn);
    AddAction(view, "ZoomOutAction", QStringLiteral("Zoom &Out"), QKeySequence::keyBindings(QKeySequence::ZoomOut),
              &TBrowserWindow::ZoomOut);
    AddAction(view, "ActualSizeAction", QStringLiteral("&Actual Size"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
              &TBrowserWindow::ZoomActual);
    AddAction(view, "FitAction", QStringLiteral("&Fit"), {QKeySequence(Qt::CTRL | Qt::Key_9)},
              &TBrowserWindow::ZoomFit);
    view->addSeparator();
    AddAction(view, "PlayAction", QStringLiteral("&Play Sound"), {QKeySequence(Qt::CTRL | Qt::Key_Space)},
              &TBrowserWindow::PlayClick);
    AddAction(view, "PalettesAction", QStringLiteral("Sprite &Palettes..."),
              {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)}, &TBrowserWindow::ChoosePalettes);
    CreateToolActions();
    CreateHelpMenu();
}

// Goes from the wide rule to the narrow ones, and the order matters. The first loop enables
// whatever needs an archive, the second turns off what needs a selection as well, and the last
// turns off writing for a read-only archive. Run earlier, the read-only loop would be undone by
// the first one.
void TBrowserWindow::UpdateActions() {
    const bool open = !FPath.empty();
    for (QAction* action : FArchiveActions) action->setEnabled(open);
    const bool selected = open && FTable->selectionModel()->hasSelection();
    // Some of these are in FArchiveActions too; this later setting is the one that counts. Actions
    // that have not been made are null and skipped.
    for (QAction* action : {FActions.Extract, FActions.Delete, FActions.Copy, FActions.Rename, FActions.Properties})
        if (action != nullptr) action->setEnabled(selected);
    // Off, and their tooltips say why, when the archive cannot be written.
    for (QAction* action : FWriteActions) {
        // There is no branch that enables: the loops above have already done it. "&Delete..." gets
        // the tooltip "Delete...: the archive is read-only", and its plain text again once the
        // archive can be written.
        if (FReadOnly) action->setEnabled(false);
        action->setToolTip(
            FReadOnly ? QStringLiteral("%1: the archive is read-only").arg(action->text().remove(QLatin1Char('&')))
                      : action->text().remove(QLatin1Char('&')));
    }
    // With 120 entries of which the filter passes 3, this reads "3 of 120 shown".
    FCount->setText(open ? QStringLiteral("%1 of %2 shown").arg(FFilter->rowCount()).arg(FModel->rowCount())
                         : QString());
}

// Reading, not writing: the table and each record's first bytes through one
// handle that shares reading only, closed again before the list is shown.
void TBrowserWindow::OpenArchive(const std::string& path) {
    // Made absolute, so that the path still names the same file if the working directory changes.
    const std::string full = QFileInfo(Text(path)).absoluteFilePath().toLocal8Bit().toStdString();
    // Comes before any change to the window: if the archive cannot be read, the exception leaves
    // the one open so far in place with its list, title and filter.
    TArchiveListing listing = ListArchive(full);
    FPath = full;
    FWatch.Take(FPath);
    FReadOnly = CannotWrite(FPath);
    FPreview->ShowMessage(QStringLiteral("Select a file to see it here."));
    // Another archive's names: a filter typed for the last one would hide them.
    FFilterTimer.stop();
    // Clearing a text emits textChanged, which starts the filter timer again; ApplyFilter then
    // sets the same empty filter once more. The filter is also set directly below, so that the new
    // list does not first appear under the old one.
    FFilterEdit->clear();
    FFilter->SetNameFilter(QString());
    // No entries to keep: those selected before belong to another archive.
    ShowListing(std::move(listing), {});
    ShowTitle();
    Watch();
    // The local listing has been moved into the model, so from here on it is read from there.
    const TArchiveListing& listed = FModel->Listing();
    QString status =
        QStringLiteral("%1: %2 archive, %3").arg(Text(FPath), Text(listed.KindName), Files(FModel->rowCount()));
    if (!listed.TypeNote.empty()) status += QStringLiteral("; ") + Text(listed.TypeNote);
    if (FReadOnly) status += QStringLiteral("; read-only: Add, Delete and Compact are off");
    const QString cut = Text(listed.CutText);
    if (!cut.isEmpty()) status += QStringLiteral("; ") + cut;
    SetStatus(status);
    RememberRecent();
    // Making the first row current also previews it, through currentRowChanged. An archive without
    // entries keeps the message set above.
    if (FFilter->rowCount() > 0) FTable->setCurrentIndex(FFilter->index(0, TArchiveModel::Name));
    ShareWidth();
    // The keys move through the list at once.
    FTable->setFocus(Qt::OtherFocusReason);
    // Told once, on opening: the list alone looks as if the archive were whole.
    if (!cut.isEmpty()) {
        // The status line uses the same text in mid-sentence; here it begins one, so a copy gets
        // the capital.
        QString text = cut;
        text[0] = text[0].toUpper();
        FServices.Questions.Warn(
            QStringLiteral("Archive Cut Short"),
            QStringLiteral("%1\n\n%2.\nThe files before the cut can be viewed and extracted.").arg(Text(FPath), text));
    }
}

// A read-only archive a.lod gives "a.lod (read-only) - " followed by the application's title.
// Reload calls this too, as the right to write may have changed.
void TBrowserWindow::ShowTitle() {
    QString name = QFileInfo(Text(FPath)).fileName();
    // The type an archive of a version no row holds is read as stays in sight.
    const std::string& readAs = FModel->Listing().ReadAs;
    if (!readAs.empty()) name += QStringLiteral(", read as %1").arg(Text(readAs));
    if (FReadOnly) name += QStringLiteral(" (read-only)");
    setWindowTitle(QStringLiteral("%1 - %2").arg(name, QString::fromLatin1(kApplicationTitle)));
}

// The list as wide as its columns need, as far as the preview keeps a third
// of the width (and what its page needs); what the list does not need goes
// to the preview.
void TBrowserWindow::ShareWidth() {
    const QList<int> sizes = FSplitter->sizes();
    // value() gives 0 for a missing size, so a splitter without sizes counts as not laid out.
    // showEvent tries again when FShareWhenShown is set.
    const int total = sizes.value(0) + sizes.value(1);
    // Not laid out yet: once it is.
    FShareWhenShown = !isVisible() || total <= 0;
    if (FShareWhenShown) return;
    // The scroll bar's width is added whether or not the bar is showing, so the columns still fit
    // when it appears.
    const int list =
        FTable->ColumnsWidth() + 2 * FTable->frameWidth() + FTable->verticalScrollBar()->sizeHint().width();
    const int previewLeast = std::max(total / 3, FPreview->minimumSizeHint().width());
    // Of 900 pixels the preview keeps at least 300. A list that needs 400 gets 400 and leaves 500;
    // one that needs 800 is held to 600. The table's own minimum goes before both, in a window too
    // narrow for the two.
    const int shown = std::max(FTable->minimumSizeHint().width(), std::min(list, total - previewLeast));
    FSplitter->setSizes({shown, total - shown});
}

// Replaces the whole listing and, if it can, selects the entries of keep again. False means that
// nothing was selected, also when keep was empty; Reload then refreshes the preview itself.
bool TBrowserWindow::ShowListing(TArchiveListing listing, const std::vector<TEntryRef>& keep) {
    FModel->Reset(std::move(listing));
    const bool kept = !keep.empty() && SelectEntries(keep);
    UpdateActions();
    return kept;
}

bool TBrowserWindow::SelectEntries(const std::vector<TEntryRef>& refs) {
    // By name; of entries that share one, the same one in table order.
    std::map<std::string, std::vector<int>> rows;
    for (int row = 0; row < FModel->rowCount(); ++row) rows[FModel->Entry(row).Name].push_back(row);
    // Counts the rows of each name already taken. With a name on rows 2 and 5, the first ref of
    // that name takes row 2 and the second row 5; a third finds none left and is passed over, as
    // are names that are gone.
    std::map<std::string, size_t> used;
    QItemSelection selection;
    QModelIndex first;
    for (const TEntryRef& ref : refs) {
        const auto found = rows.find(ref.Name);
        if (found == rows.end()) continue;
        size_t& next = used[ref.Name];
        if (next >= found->second.size()) continue;
        // Rows are looked up in the model but selected in the filter's order. An entry that the
        // filter hides has no index there and is left out.
        const QModelIndex index = FFilter->mapFromSource(FModel->index(found->second[next++], 0));
        if (!index.isValid()) continue;
        // The range runs to the last column, because selectedRows, which SelectedEntries relies
        // on, reports a row only if all its columns are selected.
        selection.select(index, index.siblingAtColumn(TArchiveModel::ColumnCount - 1));
        if (!first.isValid()) first = index;
    }
    if (!first.isValid()) return false;
    // Moves the current row without touching the selection; the next line then replaces the
    // selection in one step, other rows included.
    FTable->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    FTable->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    FTable->scrollTo(first);
    // Called directly, as currentRowChanged stays silent when the current row does not move, and
    // the content behind it may be new.
    ShowSelected();
    return true;
}

// A row out of range is ignored, so a caller can pass -1 for a list that has become empty, as
// DeleteClick does.
void TBrowserWindow::SelectRow(int row) {
    if (row < 0 || row >= FFilter->rowCount()) return;
    const QModelIndex index = FFilter->index(row, TArchiveModel::Name);
    FTable->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FTable->scrollTo(index);
}

// Gives the selection from top to bottom as the list shows it; selectedRows promises no order. The
// refs hold their own index and name, so they stay usable after Reload has replaced the model's
// entries.
std::vector<TEntryRef> TBrowserWindow::SelectedEntries() const {
    QModelIndexList rows = FTable->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<TEntryRef> refs;
    for (const QModelIndex& row : rows) {
        const TEntrySummary& entry = FModel->Entry(FFilter->mapToSource(row).row());
        refs.push_back({entry.Index, entry.Name});
    }
    return refs;
}

// Previews the current row, not the selection: with several rows selected, it is the current one
// that shows. The entry is read from the archive on every call, which is why callers use this to
// refresh the preview after a reload or a new choice of palettes.
void TBrowserWindow::ShowSelected() {
    const QModelIndex current = FTable->selectionModel()->currentIndex();
    if (FPath.empty() || !current.isValid()) {
        FPreview->ShowMessage(QStringLiteral("Select a file to see it here."));
        return;
    }
    const TEntrySummary& entry = FModel->Entry(FFilter->mapToSource(current).row());
    // An entry that the listing has marked as cut is not read at all; its Failure text goes to the
    // preview instead.
    if (entry.Cut) {
        FPreview->ShowMessage(
            QStringLiteral("%1 cannot be shown: %2").arg(QString::fromUtf8(entry.Shown.c_str()), Text(entry.Failure)));
        return;
    }
    std::vector<std::string> notes;
    try {
        TSideView view = ReadEntryView(FPath, {entry.Index, entry.Name}, PalettesPath(), notes);
        QStringList texts;
        for (const std::string& note : notes) texts << Text(note);
        FPreview->Show(QString::fromUtf8(entry.Shown.c_str()), std::move(view), texts.join(QStringLiteral("; ")));
    } catch (const std::exception& failure) {
        // The list stays usable: the preview says why it shows nothing.
        FPreview->ShowMessage(
            QStringLiteral("%1 cannot be shown: %2").arg(QString::fromUtf8(entry.Shown.c_str()), Text(failure.what())));
    }
}

std::string TBrowserWindow::PalettesPath() const { return FPath.empty() ? std::string() : FPalettes.ArchiveFor(FPath); }

void TBrowserWindow::ScheduleFilter() { FFilterTimer.start(); }

void TBrowserWindow::ApplyFilter() {
    FFilter->SetNameFilter(FFilterEdit->text());
    // Rows the filter hides leave the selection, and another row becomes
    // current and is previewed: it is selected too, so that what the preview
    // shows is what Extract and Delete take.
    QItemSelectionModel* selection = FTable->selectionModel();
    const QModelIndex current = selection->currentIndex();
    // Applies only when the filter has left nothing selected; a selection that still has visible
    // rows is not widened.
    if (current.isValid() && !selection->hasSelection())
        selection->select(current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Runs one piece of work on the archive and reads the list afresh, whether the work succeeded or
// threw. Reload also takes the file's new state into FWatch, so that the program's own writes are
// not reported later as another program's.
template <class Work>
void TBrowserWindow::RunAction(Work work) {
    // Restored rather than cleared, so that an action run inside another one does not end the
    // outer one's busy state.
    const bool wasBusy = FBusy;
    FBusy = true;
    try {
        work();
    } catch (...) {
        FBusy = wasBusy;
        FProgress->hide();
        // Whatever happened on disk, the list shows what is there now.
        Guarded([this] { Reload(); });
        // The caller gets the work's own exception, after the list has been refreshed;
        // ExtractClick needs it to word its status.
        throw;
    }
    FBusy = wasBusy;
    FProgress->hide();
    Reload();
}

// RunAction is a template defined in this source file, so the window's other source files, such as
// the one for Open With, go through this plain function.
void TBrowserWindow::RunChange(const std::function<void()>& work) { RunAction(work); }

void TBrowserWindow::OpenClick() {
    TFileDialog dialog;
    MakeArchiveOpenDialog(dialog);
    // Keeps the extension added to a typed name in step with the archive type chosen in the
    // dialog.
    dialog.OnTypeChange = [&dialog] { dialog.DefaultExt = DefaultExtForFilter(dialog.FilterIndex); };
    dialog.FileName = Text(FPath);
    if (FServices.Dialogs.Execute(dialog)) OpenArchive(PathBytes(dialog.FileName));
}

// all only sets what the dialog offers first; the user can still switch between the selected files
// and all of them. The steps after the dialog go by choice alone.
void TBrowserWindow::ExtractClick(bool all) {
    if (FPath.empty()) return;
    TExtractChoice choice;
    choice.HasSelection = FTable->selectionModel()->hasSelection();
    choice.SelectedOnly = choice.HasSelection && !all;
    choice.Folder = FExtractFolder.isEmpty() ? QFileInfo(Text(FPath)).absolutePath() : FExtractFolder;
    if (!FServices.Questions.ChooseExtract(choice)) return;
    // Remembered as soon as the dialog is confirmed, so the next extract offers it again even if
    // this one fails. Until then the archive's own folder is offered.
    FExtractFolder = choice.Folder;
    TExtractRequest request;
    // Entries left empty stand for the whole archive. The count below then takes the model's rows,
    // not the filter's, so entries hidden by the filter are included.
    if (choice.SelectedOnly) request.Entries = SelectedEntries();
    request.Options = {PathBytes(choice.Folder), choice.Raw, choice.Overwrite, "; choose Raw to write them as stored"};
    request.PalettesPath = PalettesPath();
    const int count = request.Entries.empty() ? FModel->rowCount() : static_cast<int>(request.Entries.size());

    TExtractTally tally;
    TExtractReport report = ExtractReport(tally);
    // The message loop paints the progress and takes a press of Cancel, the
    // one control open meanwhile, which is asked between files only: the
    // file being written is finished first.
    TWindowProgress progress(*FProgress, [this] { return FStopRequested; });
    report.Progress = &progress;
    FProgress->setMinimum(0);
    progress.SetPosition(0);
    progress.SetMax(ExtractSteps(static_cast<size_t>(count), choice.Raw));
    progress.Show();
    // Cleared before the work begins, or a stop asked of the last extract would end this one too.
    FStopRequested = false;
    SetStatus(QStringLiteral("Extracting %1 to %2; Cancel (Esc) stops after the file being written")
                  .arg(Files(count), choice.Folder));
    {
        // The lock and FExtracting last as long as this block and end on an exception as well.
        // While FExtracting is set, closeEvent puts off closing and event refuses dropped files.
        const TInputLock lock(*this, *FCancel);
        FExtracting = true;
        const auto done = qScopeGuard([this] { FExtracting = false; });
        try {
            // The two kinds of failure are reworded inside the work, so RunAction sees the new
            // exception and still does its own clearing up and reload.
            RunAction([&] {
                try {
                    ExtractEntries(FPath, request, report);
                } catch (const EOutputExists& exists) {
                    throw Exception(std::string(exists.what()) + "; tick \"Overwrite existing files\" to replace it");
                } catch (const EExtractOutput& failure) {
                    throw Exception(failure.what());
                }
            });
        } catch (...) {
            // The line says where the run ended, not that it still runs.
            SetStatus(QStringLiteral("Extract stopped by an error: wrote %1 of %2 to %3")
                          .arg(tally.Written)
                          .arg(Files(count), choice.Folder));
            throw;
        }
    }
    // Sets the actions by the present state, now that the input lock is gone.
    UpdateActions();
    // The close comes from the event loop once this function has returned, not from within it; by
    // then FExtracting is false and closeEvent lets it through. exchange clears the wish, so that
    // a later extract does not close the window.
    if (std::exchange(FCloseWhenStopped, false)) QTimer::singleShot(0, this, [this] { close(); });
    SetStatus(ExtractStatus(tally, count, choice.Folder));
}

// The callbacks hold tally by reference, so it must outlive the report; ExtractClick declares it
// first for that reason.
TExtractReport TBrowserWindow::ExtractReport(TExtractTally& tally) {
    TExtractReport report;
    report.Warn = [&tally](const std::string& text) { tally.Warnings << Text(text); };
    report.Written = [&tally](const std::string&) { ++tally.Written; };
    report.Replace = [this, &tally](const std::string& path) {
        bool replace = false;
        // ForAll is empty until an "all" answer is given. After Skip All it holds false, and later
        // files that exist are skipped without a question; after Replace All it holds true.
        if (tally.ForAll) {
            replace = *tally.ForAll;
        } else {
            const TReplaceAnswer answer = FServices.Questions.AskReplace(Text(path));
            if (answer == TReplaceAnswer::Cancel) {
                // Stops the run like the Cancel button. The file is not counted as skipped, so the
                // total stays below the count and ExtractStatus reports a cancelled extract.
                FStopRequested = true;
                return false;
            }
            if (answer == TReplaceAnswer::ReplaceAll || answer == TReplaceAnswer::SkipAll)
                tally.ForAll = answer == TReplaceAnswer::ReplaceAll;
            replace = answer == TReplaceAnswer::Replace || answer == TReplaceAnswer::ReplaceAll;
        }
        if (!replace) ++tally.Skipped;
        return replace;
    };
    return report;
}

// Skipped files count as dealt with. Stopped after 3 written and 2 skipped of 10, 5 is less than
// 10 and the line says "Extract cancelled: wrote 3 of 10 files". A stop pressed during the last
// file leaves nothing undone, and the line reads as for a full extract.
QString TBrowserWindow::ExtractStatus(const TExtractTally& tally, int count, const QString& folder) const {
    const int done = tally.Written + tally.Skipped;
    QString status =
        FStopRequested && done < count
            ? QStringLiteral("Extract cancelled: wrote %1 of %2 to %3").arg(tally.Written).arg(Files(count), folder)
            : QStringLiteral("Extracted %1 to %2").arg(Files(tally.Written), folder);
    if (tally.Skipped > 0)
        status += QStringLiteral("; skipped %1 that %2 there already")
                      .arg(Files(tally.Skipped), tally.Skipped == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    if (!tally.Warnings.isEmpty()) status += QStringLiteral("; %1").arg(tally.Warnings.join(QStringLiteral("; ")));
    return status;
}

// Writes the selected files to a temporary folder at once, before it is known where they will be
// dropped, and offers their paths. Null means that there is nothing to drag. The QMimeData has no
// parent, so it passes to the caller.
QMimeData* TBrowserWindow::MakeDragData() {
    const std::vector<TEntryRef> entries = SelectedEntries();
    if (FPath.empty() || entries.empty()) return nullptr;
    if (!FDragFolder) {
        FDragFolder = std::make_unique<QTemporaryDir>();
        if (!FDragFolder->isValid()) throw Exception("Cannot make a temporary folder for the dragged files");
    }
    // A folder of its own for each drag: the names of one drag never meet
    // the files of another.
    const QString folder = FDragFolder->filePath(QStringLiteral("drag%1").arg(++FDrags));
    // The two flags are Raw and Overwrite, both off: files are decoded, and the folder is new, so
    // there should be nothing to replace.
    TExtractRequest request{
        entries, {PathBytes(folder), false, false, "; extract them raw with Extract..."}, PalettesPath()};
    std::vector<std::string> written;
    RunAction([&] { written = ExtractEntries(FPath, request, {}); });
    QList<QUrl> urls;
    for (const std::string& name : written) urls << QUrl::fromLocalFile(folder + QLatin1Char('/') + Text(name));
    auto* data = new QMimeData;
    data->setUrls(urls);
    SetStatus(QStringLiteral("Offered %1 to the drop").arg(Files(static_cast<int>(urls.size()))));
    return data;
}

void TBrowserWindow::AddClick() {
    if (FPath.empty()) return;
    TFileDialog dialog;
    dialog.Title = QStringLiteral("Add Files");
    dialog.Filter = QStringLiteral("All Files|*.*");
    dialog.MultiSelect = true;
    if (FServices.Dialogs.Execute(dialog)) AddFiles(dialog.FileNames);
}

// The common end of the Add dialog, of files dropped on the list and of files saved in another
// program. The last two do not pass through the Add action, which is off for a read-only archive,
// so that is checked here again.
void TBrowserWindow::AddFiles(const QStringList& paths) {
    if (FPath.empty() || paths.isEmpty()) return;
    if (FReadOnly)
        throw EExplainedFailure(FPath, "The archive is read-only: no file was added", {NotWritableHint(FPath)});
    std::vector<std::string> files;
    for (const QString& path : paths) files.push_back(PathBytes(path));
    const int32_t palette = FPaletteEdit->GetValue();
    TAddOutcome outcome;
    // The namespace is spelled out because the plain name would find this method and not the
    // function that does the work.
    RunAction([&] { outcome = WritingArchive(FPath, [&] { return vantelm::AddFiles(FPath, files, palette); }); });
    QStringList parts;
    if (outcome.Added > 0) parts << QStringLiteral("added %1").arg(Files(outcome.Added));
    if (outcome.Replaced > 0) parts << QStringLiteral("replaced %1").arg(Files(outcome.Replaced));
    if (outcome.Unchanged > 0) parts << QStringLiteral("kept %1 unchanged").arg(Files(outcome.Unchanged));
    QString status = parts.join(QStringLiteral(", "));
    status[0] = status[0].toUpper();
    // Two new files and one replaced with palette 5 give "Added 2 files, replaced 1 file (palette
    // number 5 for sprites)".
    SetStatus(status + QStringLiteral(" (palette number %1 for sprites)").arg(palette));
}

void TBrowserWindow::DeleteClick() {
    const std::vector<TEntryRef> entries = SelectedEntries();
    if (FPath.empty() || entries.empty()) return;
    // Deleting goes by name, so a name selected twice is asked about and passed on once. The
    // question therefore counts names, while the status afterwards counts what DeleteEntries
    // returned.
    std::vector<std::string> names;
    for (const TEntryRef& entry : entries)
        if (std::find(names.begin(), names.end(), entry.Name) == names.end()) names.push_back(entry.Name);
    const QString question =
        QStringLiteral(
            "Delete %1 from %2?\nEvery entry of a name that several entries share goes. The bytes stay in "
            "the archive until it is compacted.")
            .arg(names.size() == 1 ? QString::fromUtf8(ShowName(names.front()).c_str())
                                   : Files(static_cast<int>(names.size())),
                 QFileInfo(Text(FPath)).fileName());
    if (!FServices.Questions.Confirm(QStringLiteral("Delete"), question)) return;
    // The row after the deleted ones takes the selection, as in a file manager.
    QModelIndexList rows = FTable->selectionModel()->selectedRows();
    // The topmost selected row, taken before the delete, as the reload replaces the rows.
    const int next = std::min_element(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
                         return a.row() < b.row();
                     })->row();
    std::vector<std::string> deleted;
    RunAction([&] { deleted = WritingArchive(FPath, [&] { return DeleteEntries(FPath, names); }); });
    // With rows 4 and 6 of 0 to 9 deleted, row 4 now holds what was row 5. With only row 9
    // deleted, the last row left, 8, is taken instead. An emptied list gives -1, which SelectRow
    // ignores.
    SelectRow(std::min(next, FFilter->rowCount() - 1));
    SetStatus(QStringLiteral("Deleted %1; their bytes stay in the archive until Compact")
                  .arg(Files(static_cast<int>(deleted.size()))));
}

void TBrowserWindow::CompactClick() {
    if (FPath.empty()) return;
    const QString question =
        QStringLiteral(
            "Compact %1?\nThe archive is rewritten without unused bytes beside itself and takes its place "
            "only when complete.")
            .arg(QFileInfo(Text(FPath)).fileName());
    if (!FServices.Questions.Confirm(QStringLiteral("Compact"), question)) return;
    TCompactOutcome outcome;
    // The outcome is filled inside the work and read after RunAction has returned, so the sizes
    // are shown only for a compact that succeeded.
    RunAction([&] { outcome = WritingArchive(FPath, [&] { return CompactArchive(FPath); }); });
    QString status =
        QStringLiteral("Compacted: %1 before, %2 now").arg(SizeText(outcome.Before), SizeText(outcome.After));
    for (const std::string& leftover : outcome.Leftovers)
        status += QStringLiteral("; removed %1, left by an interrupted compact").arg(Text(leftover));
    SetStatus(status);
}

// Reads the open archive again and keeps the selection where its names still exist. The selection
// is taken first, since a new listing clears it. ListArchive comes before the rest, so if it
// throws, the old list and the state held by FWatch stay as they were.
void TBrowserWindow::Reload() {
    if (FPath.empty()) return;
    const std::vector<TEntryRef> keep = SelectedEntries();
    TArchiveListing listing = ListArchive(FPath);
    FWatch.Take(FPath);
    FReadOnly = CannotWrite(FPath);
    // What was shown may be gone: then nothing is, rather than a file no
    // longer listed.
    if (!ShowListing(std::move(listing), keep)) ShowSelected();
    ShowTitle();
    Watch();
}

void TBrowserWindow::ChoosePalettes() {
    TFileDialog dialog;
    MakeArchiveOpenDialog(dialog);
    dialog.Title = QStringLiteral("Bitmaps archive for sprite palettes");
    dialog.FileName = Text(PalettesPath());
    if (!FServices.Dialogs.Execute(dialog)) return;
    FPalettes.Pick(PathBytes(dialog.FileName));
    // The preview is drawn again with the palettes now chosen.
    ShowSelected();
}

// The file and its folder: a compact, or any writer that replaces the file
// by renaming a new one over it, leaves the old file's watch behind.
void TBrowserWindow::Watch() {
    const QString file = Text(FPath);
    const QString folder = QFileInfo(file).absolutePath();
    // The contains checks make repeated calls harmless, and every Reload calls this. Paths of an
    // archive opened earlier may stay watched; their signals only start FChangeTimer, and
    // FileMaybeChanged then asks about FPath alone.
    if (!FWatcher->files().contains(file) && QFileInfo::exists(file)) FWatcher->addPath(file);
    if (!FWatcher->directories().contains(folder)) FWatcher->addPath(folder);
}

// Runs once the watcher's signals have paused.
void TBrowserWindow::FileMaybeChanged() {
    if (FPath.empty()) return;
    // One of our own actions is running: it reads the archive afresh when it ends.
    if (FBusy) {
        // Not dropped but put off, so that a change another program makes during the action is
        // still looked at.
        FChangeTimer.start();
        return;
    }
    // The folder is watched as well, so a change to any neighbouring file leads here too; FWatch
    // tells whether the archive itself differs from the state last taken.
    if (!FWatch.Changed()) return;
    if (!FWatch.Exists()) {
        SetStatus(QStringLiteral("%1 is gone from its folder; the list shows it as it was").arg(Text(FPath)));
        // Takes the absence as the known state, so that the file's return counts as a change and
        // is read.
        FWatch.Take(FPath);
        return;
    }
    try {
        Reload();
        SetStatus(QStringLiteral("Read again: another program changed the archive"));
    } catch (const std::exception& failure) {
        // Another program may still be writing it: try again once it pauses.
        SetStatus(QStringLiteral("Cannot read the changed archive yet: %1").arg(Text(failure.what())));
        // Waits three times the usual pause, 900 ms. Reload failed before it took a new state into
        // FWatch, so the next try still finds the file changed and reads it.
        FChangeTimer.start(kChangePauseMs * 3);
    }
}

void TBrowserWindow::SetStatus(const QString& text) {
    FStatus->setText(text);
    // The tooltip holds the whole text, for when the line is too narrow for it.
    FStatus->setToolTip(text);
}

void TBrowserWindow::FocusFilter() {
    FFilterEdit->setFocus(Qt::ShortcutFocusReason);
    // The old text is selected, so typing replaces it.
    FFilterEdit->selectAll();
}

void TBrowserWindow::FocusPalette() { FPaletteEdit->setFocus(Qt::ShortcutFocusReason); }

void TBrowserWindow::FocusList() { FTable->setFocus(Qt::ShortcutFocusReason); }

// In the filter edit, its text; anywhere else, every entry shown.
void TBrowserWindow::SelectAllClick() {
    if (FFilterEdit->hasFocus())
        FFilterEdit->selectAll();
    else
        FTable->selectAll();
}

void TBrowserWindow::ZoomIn() { FPreview->StepZoom(1); }
void TBrowserWindow::ZoomOut() { FPreview->StepZoom(-1); }
void TBrowserWindow::ZoomActual() { FPreview->StepZoom(0); }
void TBrowserWindow::ZoomFit() { FPreview->ZoomToFit(); }

void TBrowserWindow::PlayClick() {
    if (!FPreview->PlaySound()) SetStatus(QStringLiteral("The file shown is no sound"));
}

QString TBrowserWindow::StatusText() const { return FStatus->text(); }

void TBrowserWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // ShareWidth put itself off while the window was hidden or not laid out; by now the splitter
    // can have real sizes.
    if (FShareWhenShown) ShareWidth();
}

void TBrowserWindow::closeEvent(QCloseEvent* event) {
    // Closing stops an extract as Cancel does, and the window closes once
    // the file being written is complete.
    if (FExtracting) {
        // The two flags do different things: the first ends the extract, the second makes
        // ExtractClick close the window when it has ended. Ignoring the event keeps the window
        // open until then.
        FStopRequested = true;
        FCloseWhenStopped = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool TBrowserWindow::event(QEvent* event) {
    // A file dropped anywhere but on the list opens it; nothing while an
    // extract runs.
    if (!IsDragAndDropEvent(*event)) return QMainWindow::event(event);
    // Drag events are answered here with true even when refused, so that QMainWindow does not
    // handle them a second time.
    if (FExtracting) {
        event->ignore();
        return true;
    }
    Guarded([&] {
        HandleFileDropEvent(*this, *event, SingleLocalFileDrop,
                            [this](const QStringList& paths) { OpenArchive(PathBytes(paths.first())); });
    });
    return true;
}

// Serves two watched objects: the filter edit, for the Down key, and the list's viewport, for
// drops. With an empty list Down stays with the edit. DragLeave is tested before the cast below
// because its event is no QDropEvent and has no source to ask for.
bool TBrowserWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FFilterEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && FFilter->rowCount() > 0) {
        FocusList();
        return true;
    }
    if (watched != FTable->viewport() || !IsDragAndDropEvent(*event)) return QMainWindow::eventFilter(watched, event);
    // The list's own rows dragged back onto it are no files to add.
    if (event->type() != QEvent::DragLeave && static_cast<QDropEvent*>(event)->source() == FTable) {
        event->ignore();
        return true;
    }
    Guarded([&] {
        // Without an open archive a drop on the list opens the file, as elsewhere in the window;
        // with one, the dropped files are added to it.
        if (FPath.empty()) {
            HandleFileDropEvent(*this, *event, SingleLocalFileDrop,
                                [this](const QStringList& paths) { OpenArchive(PathBytes(paths.first())); });
        } else {
            HandleFileDropEvent(*this, *event, LocalFilesDrop, [this](const QStringList& paths) { AddFiles(paths); });
        }
    });
    return true;
}

}  // namespace vantelm
