// vantelm-browser's window: an archive's entries in a sortable, filtered
// list, the selected entry previewed beside it, and the actions that take
// files out (Extract, dragging to a file manager) and put them in (Add,
// dropping on the list), delete entries and compact the archive. The
// archive is opened anew for every action and read afresh whenever another
// program changes it.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/ArchiveWork.h"
#include "extraction/EntryListing.h"
#include "support/ArchiveWatch.h"
#include "viewing/SpritePalette.h"

class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTemporaryDir;

namespace vantelm {

class TArchiveModel;
class TBrowserQuestions;
class TEntryFilter;
class TEntryPreview;
class TEntryQuestions;
class TFileClipboard;
class TRecentArchives;
class TEntryTableView;
class TFileDialogs;
class TKtSpinEdit;
class TUrlOpener;

struct TBrowserServices {
    TFileDialogs& Dialogs;
    TBrowserQuestions& Questions;
    TUrlOpener& Opener;  // plays sounds
};

class TBrowserWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit TBrowserWindow(TBrowserServices services, QWidget* parent = nullptr);
    ~TBrowserWindow() override;

    // Lists the archive at path; the title names it. Raises when it cannot
    // be read, and the window keeps what it showed.
    void OpenArchive(const std::string& path);
    const std::string& ArchivePath() const { return FPath; }

    // The actions, as their menu entries run them.
    void OpenClick();
    void ExtractClick(bool all);
    void AddClick();
    void AddFiles(const QStringList& paths);
    void DeleteClick();
    void CompactClick();
    // Reads the archive again, keeping the selection by name where it can.
    void Reload();
    void ChoosePalettes();
    void ExtractSelectedClick() { ExtractClick(false); }
    void ExtractAllClick() { ExtractClick(true); }
    void CloseClick() { close(); }
    void FocusFilter();
    void FocusPalette();
    void FocusList();
    void SelectAllClick();
    void ZoomIn();
    void ZoomOut();
    void ZoomActual();
    void ZoomFit();
    void PlayClick();
    // The archive-manager actions: a file renamed, its properties, the
    // archive tested as the command line's check does.
    void RenameClick();
    void PropertiesClick();
    void TestArchiveClick();
    // Who asks for new names and shows reports; the window's own dialogs
    // until a test sets its own.
    void SetEntryQuestions(TEntryQuestions& questions) { FEntryQuestions = &questions; }
    // Copy and Paste of files between windows, in the form a drag takes.
    void CopyClick();
    void PasteClick();
    void SetFileClipboard(TFileClipboard& clipboard) { FClipboard = &clipboard; }
    // Another window of the browser, shown, with this one's services; it
    // goes when it is closed.
    TBrowserWindow* OpenNewWindow();
    void NewWindowClick() { OpenNewWindow(); }
    // Open With: the file written decoded into the window's temporary
    // folder and handed to the desktop's program for it; when it is saved
    // there with other content, the window offers to add it back.
    void OpenWithClick();
    void CheckEditedFiles();
    // Where File > Open Recent keeps its list; none keeps no list.
    void SetRecentArchives(const TRecentArchives* recent) { FRecent = recent; }
    void AboutClick();
    void ManualClick();

    // The list's context menu: the actions that apply to the selection
    // and the archive, as the menus have them. Owned by the caller.
    std::unique_ptr<QMenu> MakeContextMenu();
    // Whether the archive shown may not be written: its write actions are off.
    bool ReadOnly() const { return FReadOnly; }

    // The files a drag of the selected entries offers: written decoded into
    // a folder of the window's own, which goes when the window goes.
    QMimeData* MakeDragData();

    // The entries selected in the list, in list order.
    std::vector<TEntryRef> SelectedEntries() const;
    TEntryTableView& Table() const { return *FTable; }
    TEntryFilter& Filter() const { return *FFilter; }
    TArchiveModel& Model() const { return *FModel; }
    TEntryPreview& Preview() const { return *FPreview; }
    QString StatusText() const;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What an extract did, counted as it runs.
    struct TExtractTally {
        int Written = 0;
        int Skipped = 0;             // files found in place and left there
        std::optional<bool> ForAll;  // Replace All (true) or Skip All (false)
        QStringList Warnings;
    };
    TExtractReport ExtractReport(TExtractTally& tally);
    QString ExtractStatus(const TExtractTally& tally, int count, const QString& folder) const;

    void CreateControls();
    void CreateStatusBar();
    void CreateMenus();
    void CreateHelpMenu();
    void ShowContextMenu(const QPoint& at);
    // The caption: the archive's name and what holds for it (read-only).
    void ShowTitle();
    QAction* AddAction(QMenu* menu, const char* name, const QString& text, const QList<QKeySequence>& keys,
                       void (TBrowserWindow::*handler)());
    void CreateEntryActions(QMenu* edit);
    void CreateToolActions();
    void CreateFileActions(QMenu* file);
    void FillRecentMenu();
    void RememberRecent();
    QString OwnFolder(const QString& prefix);
    void UpdateActions();
    void ShareWidth();
    // Selects the kept entries; false when none of them is listed.
    bool ShowListing(TArchiveListing listing, const std::vector<TEntryRef>& keep);
    // False when none of them is listed any more.
    bool SelectEntries(const std::vector<TEntryRef>& refs);
    void SelectRow(int row);
    void ShowSelected();
    void ScheduleFilter();
    void ApplyFilter();
    void Watch();
    void FileMaybeChanged();
    void SetStatus(const QString& text);
    std::string PalettesPath() const;
    // Runs a change of the archive (or a long read of it), then reads it
    // afresh; changes on disk that arrive meanwhile wait for it.
    template <class Work>
    void RunAction(Work work);
    void RunChange(const std::function<void()>& work);

    TBrowserServices FServices;
    std::string FPath;
    TArchiveWatch FWatch;  // what the archive was when last read
    bool FBusy = false;
    bool FExtracting = false;
    bool FStopRequested = false;     // Cancel pressed during an extract
    bool FCloseWhenStopped = false;  // the window was closed during one
    bool FShareWhenShown = false;    // an archive opened before the window was shown
    bool FReadOnly = false;          // the archive shown cannot be written
    TSpritePaletteChoice FPalettes;
    QString FExtractFolder;
    std::unique_ptr<QTemporaryDir> FDragFolder;
    int FDrags = 0;

    // Owned by the window as their parent.
    TArchiveModel* FModel;
    TEntryFilter* FFilter;
    TEntryTableView* FTable = nullptr;
    QLineEdit* FFilterEdit = nullptr;
    TKtSpinEdit* FPaletteEdit = nullptr;
    TEntryPreview* FPreview = nullptr;
    QLabel* FStatus = nullptr;
    QLabel* FCount = nullptr;
    QProgressBar* FProgress = nullptr;
    QPushButton* FCancel = nullptr;  // shown while an extract runs
    QSplitter* FSplitter = nullptr;
    QFileSystemWatcher* FWatcher;
    QTimer FFilterTimer;
    QTimer FChangeTimer;
    std::vector<QAction*> FArchiveActions;  // need an open archive
    // Those the selection turns on and off, and the context menu offers.
    struct TActions {
        QAction *Open = nullptr, *OpenWith = nullptr, *Extract = nullptr, *ExtractAll = nullptr, *Add = nullptr;
        QAction *Copy = nullptr, *Paste = nullptr, *Rename = nullptr, *Delete = nullptr, *Properties = nullptr;
        QAction *Test = nullptr, *SelectAll = nullptr, *Reload = nullptr;
    } FActions;
    std::unique_ptr<TEntryQuestions> FOwnEntryQuestions;
    TEntryQuestions* FEntryQuestions = nullptr;
    std::unique_ptr<TFileClipboard> FOwnClipboard;
    TFileClipboard* FClipboard = nullptr;
    const TRecentArchives* FRecent = nullptr;
    QMenu* FRecentMenu = nullptr;
    // The files Open With wrote, with their content's hash as last seen.
    std::map<QString, QByteArray> FOpenedFiles;
    QFileSystemWatcher* FOpenedWatcher = nullptr;
    QTimer FOpenedTimer;
    std::vector<QAction*> FWriteActions;  // write the archive: off when it is read-only
};

}  // namespace vantelm
