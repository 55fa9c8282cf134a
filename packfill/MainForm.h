// packfill's window: the archive path, the palette number for sprites, the
// files button and "Add", which adds every chosen file to the archive with
// the conversion its name asks for.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "desktop/Anchors.h"
#include "desktop/FileDialog.h"

class QLabel;
class QPushButton;

namespace vantelm {

class TKtEdit;
class TKtSpeedButton;
class TKtSpinEdit;

namespace packfill {

class TForm1 : public QWidget {
public:
    // The dialogs are the desktop's in the program and stand-ins in tests.
    // Reads the settings file at settingsPath.
    TForm1(TFileDialogs& dialogs, std::string settingsPath, QWidget* parent = nullptr);
    ~TForm1() override;

    // The archive path the program was started with, if any, in place of the
    // remembered one; nothing is added.
    void OpenPaths(const QStringList& paths);

    // What an Add did, told when it is done (a message box; tests record it).
    std::function<void(const QString& text)> OnNote;

    void LoadSettings();
    // Writes "Original File" only; whatever else the file holds is kept.
    // "Unable to write to %s" when the file cannot be written.
    void SaveSettings();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Files dropped on the window become the chosen files; an archive
    // dropped on the path edit becomes its path.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void FitClientArea();

    void KtSpeedButton1Click();
    void OpenDialog1TypeChange();
    void KtSpeedButton2Click();
    void Button1Click();
    void ShowChosenFiles();
    void ChooseFiles(const QStringList& paths);

    TFileDialogs& FDialogs;
    const std::string FSettingsPath;
    TAnchoredLayout FLayout;

    // Owned by the window as their parent.
    TKtSpeedButton* KtSpeedButton1 = nullptr;
    QLabel* Label1 = nullptr;
    TKtSpeedButton* KtSpeedButton2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TKtEdit* KtEdit1 = nullptr;
    QPushButton* Button1 = nullptr;
    TKtSpinEdit* KtSpinEdit1 = nullptr;

    TFileDialog OpenDialog1;
    // Holds the chosen files until it is shown again.
    TFileDialog OpenDialog2;
};

// "Added 2 files and replaced 1 in bitmaps.lod (palette number 7 for sprites)".
QString AddNoteText(int added, int replaced, int unchanged, const QString& archive, int32_t palette);

// The files button's tooltip: how many files are chosen, then their names.
QString ChosenFilesText(const QStringList& paths);

}  // namespace packfill
}  // namespace vantelm
