// deltascan's window: two archive paths, the list of files that are new or
// changed in the modified archive, and the buttons that compare, copy the
// list and write the mod archive. The comparison itself is the engine's
// (TArchiveComparer); the window only wires its controls to it.
#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>

#include "desktop/Anchors.h"
#include "desktop/FileDialog.h"
#include "display/SoundPlayer.h"
#include "viewing/SpritePalette.h"

class QKeyEvent;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace vantelm {

class TArchiveComparer;
class TClipboard;
class TKtEdit;
class TKtSpeedButton;
class TListBoxResults;
class TWindowProgress;

class TForm1 : public QWidget {
public:
    // The dialogs and the clipboard are the desktop's in the program and
    // stand-ins in tests. Reads the settings file at settingsPath.
    TForm1(TFileDialogs& dialogs, TClipboard& clipboard, std::string settingsPath, QWidget* parent = nullptr);
    ~TForm1() override;

    // The original and the modified archive the program was started with, in
    // place of the remembered ones; nothing is compared.
    void OpenPaths(const QStringList& paths);

    void LoadSettings();
    // Keeps whatever else the file holds; "Unable to write to %s" when the
    // file cannot be written.
    void SaveSettings();
    // The window was closed: a running comparison or export stops after its
    // current file.
    bool Terminated() const { return FTerminated; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();

    void KtEdit1Change();
    void KtSpeedButton1Click();
    void KtSpeedButton2Click();
    void OpenDialog1TypeChange();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    // True when it handled the key.
    bool ListBox1KeyDown(const QKeyEvent& key);
    // A double click or Enter on an entry: a viewer of that file.
    void ListBox1Activate();

    void Browse(TKtEdit& edit);
    // Enter in a path edit presses Compare, when it can be pressed.
    void PathReturnPressed();
    void ShowNote(const QString& text, const QString& path);
    void CompareAndExport(const QString& exportPath);

    TFileDialogs& FDialogs;
    TClipboard& FClipboard;
    const std::string FSettingsPath;
    TAnchoredLayout FLayout;

    // Owned by the window as their parent.
    TKtSpeedButton* KtSpeedButton1 = nullptr;
    TKtSpeedButton* KtSpeedButton2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TKtEdit* KtEdit1 = nullptr;
    TKtEdit* KtEdit2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* NoteLabel = nullptr;  // what the last Create Mod Archive wrote, where the progress shows

    TFileDialog OpenDialog1;
    TFileDialog SaveDialog1;

    std::unique_ptr<TListBoxResults> FResults;
    std::unique_ptr<TWindowProgress> FProgress;
    std::unique_ptr<TArchiveComparer> FComparer;
    bool FTerminated = false;
    // The archives the listed files were compared from, which the viewers
    // read whatever the edits hold now.
    std::string FListedOriginal;
    std::string FListedModified;
    // The palettes of sprites in every viewer this window opens.
    TSpritePaletteChoice FSpritePalettes;
    // Viewers play sounds with the desktop's player.
    TDesktopUrlOpener FUrlOpener;
};

}  // namespace vantelm
