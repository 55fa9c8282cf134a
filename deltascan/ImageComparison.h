// The viewer's page for images: both sides zoomed alike, the differing
// pixels marked on request, each indexed image's palette beside it, and
// for sprites the choice of the archive their palettes come from.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "deltascan/RecordView.h"

class QAction;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;

namespace vantelm {

class TFileDialogs;
class TImageView;
class TPaletteView;
class TSpritePaletteChoice;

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

    QAction* AddZoomAction(const char* name, const QString& text, const QList<QKeySequence>& keys, int step);
    void AddSide(const TRecordSide TRecordView::*record, const QString& caption, QHBoxLayout& sides);
    void UseSpritePalettes();
    void ChoosePaletteArchive();
    void Render();
    // 0 for "Fit", else the factor.
    int ZoomFactor() const;

    TRecordView FView;
    const std::string FViewedPath;
    TFileDialogs& FDialogs;
    TSpritePaletteChoice& FPalettes;
    QString FPaletteNote;

    // Owned by the page as their parent.
    QLabel* FSummary;
    QComboBox* FZoom;
    QCheckBox* FMarks;
    std::vector<TSide> FSides;
};

}  // namespace vantelm
