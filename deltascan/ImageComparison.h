// The viewer's page for images: both sides zoomed alike, the differing
// pixels marked on request, each indexed image's palette beside it, and
// for sprites the choice of the archive their palettes come from.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "comparison/RecordView.h"

class QAction;
class QCheckBox;
class QHBoxLayout;
class QLabel;

namespace vantelm {

class TFileDialogs;
class TImageView;
class TPaletteView;
class TSpritePaletteChoice;
class TZoomBox;

class TImageComparison : public QWidget {
public:
    // viewedPath is the modified archive, beside which sprites look for
    // their palettes.
    TImageComparison(TRecordView view, std::string viewedPath, TFileDialogs& dialogs, TSpritePaletteChoice& palettes,
                     QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TSide {
        const TRecordSide TRecordView::*Record;
        TImageView* Image;       // owned by the page
        TPaletteView* Swatches;  // owned by the page
    };

    void AddZoomAction(const char* name, const QString& text, const QList<QKeySequence>& keys, int step);
    void AddSide(const TRecordSide TRecordView::*record, const QString& caption, QHBoxLayout& sides);
    void ScrollTogether();
    void UseSpritePalettes();
    void ChoosePaletteArchive();
    // The sides' images and palettes, after the sprite palettes changed.
    void ShowSides();
    void ShowSummary();
    void ShowZoom();

    TRecordView FView;
    const std::string FViewedPath;
    TFileDialogs& FDialogs;
    TSpritePaletteChoice& FPalettes;
    QString FPaletteNote;

    // Owned by the page as their parent.
    QLabel* FSummary;
    TZoomBox* FZoom;
    QCheckBox* FMarks;
    QCheckBox* FTransparency = nullptr;  // sprites only
    std::vector<TSide> FSides;
};

}  // namespace vantelm
