// The window that shows one listed file: its original and modified record
// side by side, decoded, with their differences. It reads both records when
// it opens and keeps no archive open; it belongs to the main window, which
// closes it when it closes.
#pragma once

#include <QWidget>
#include <string>

#include "comparison/RecordView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;

namespace vantelm {

class TFileDialogs;

class TViewerWindow : public QWidget {
    Q_OBJECT

public:
    // Reads entry name from both archives; a record that does not decode is
    // shown with its reason, an archive that cannot be read raises.
    TViewerWindow(TFileDialogs& dialogs, const std::string& name, const std::string& originalPath,
                  const std::string& modifiedPath, QWidget* parent);

    // 0 for "Fit", else the factor.
    int Zoom() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowImages();
    void ShowPalettes();
    void ShowText();
    void ShowBinary();
    void ShowFailure();
    QString SideSummary(const TRecordSide& side) const;

    void UseSpritePalettes();
    void ChoosePaletteArchive();
    void Render();
    void StepZoom(int step);

    TFileDialogs& FDialogs;
    const std::string FModifiedPath;
    TRecordView FView;
    QString FPaletteNote;

    // Owned by the window as their parent.
    QLabel* FSummary = nullptr;
    QComboBox* FZoom = nullptr;
    QCheckBox* FMarks = nullptr;
    QScrollArea* FOriginalArea = nullptr;
    QScrollArea* FModifiedArea = nullptr;
    QLabel* FOriginalImage = nullptr;
    QLabel* FModifiedImage = nullptr;
    QLabel* FOriginalSwatches = nullptr;
    QLabel* FModifiedSwatches = nullptr;
};

// The archive sprites take their palettes from, kept for the run: the one
// the user picked, else the one bitmaps archive beside the viewed archive,
// else none.
std::string SpritePaletteArchiveFor(const std::string& viewedPath);

}  // namespace vantelm
