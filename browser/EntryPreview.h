// The preview beside the list: the selected entry decoded as extract
// decodes it, in the viewer's displays with one side. Images crisp at 1x,
// 2x, 4x or fit with the entries of their palette they use, palettes as
// swatches, text as text, anything else in hex, sounds with a button that
// plays them, and a record that does not decode with the reason and its
// stored bytes. Images open at the largest crisp zoom the pane has room
// for, until the user picks a zoom, which then holds for every image.
#pragma once

#include <QWidget>

#include "display/SoundPlayer.h"
#include "viewing/SideView.h"

class QLabel;
class QVBoxLayout;

namespace vantelm {

// The largest of 4, 2 and 1 at which image fits in room; 0 ("Fit") when
// it does not fit even at 1.
int CrispFactor(QSize image, QSize room);

class TImageView;
class TZoomBox;

class TEntryPreview : public QWidget {
    Q_OBJECT

public:
    TEntryPreview(TUrlOpener& opener, QWidget* parent);

    // name is the entry's name as the list shows it; notes say where a
    // sprite's palette came from.
    void Show(const QString& name, TSideView view, const QString& notes);
    // Nothing selected, or why nothing can be shown.
    void ShowMessage(const QString& text);

    // The image's zoom: one step larger (1) or smaller (-1), or 1x (0).
    // Does nothing when no image is shown.
    void StepZoom(int step);
    void ZoomToFit();
    // Plays the sound shown; false when none is.
    bool PlaySound();

    const TSideView& View() const { return FView; }
    TZoomBox* Zoom() const { return FZoom; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Clear();
    QWidget* MakeImagePage();
    QWidget* MakePalettePage();
    QWidget* MakeTextPage();
    QWidget* MakeBytePage();
    void ShowZoom();

    TSoundPlayer FSounds;
    TSideView FView;
    QString FName;
    // Owned by the preview as their parent; the page and what is on it go
    // with every new entry.
    QLabel* FSummary;
    QVBoxLayout* FLayout;
    QWidget* FPage = nullptr;
    TImageView* FImage = nullptr;
    TZoomBox* FZoom = nullptr;
    // The user's zoom (an index of the zoom box), kept from one image to
    // the next; none yet: each image at the zoom that suits it.
    int FZoomChoice = -1;
    // Whether sprites show their transparent pixels as a checkerboard,
    // kept from one sprite to the next.
    bool FShowTransparency = true;
    // Tables as grids, or as text: the choice holds for the next table.
    bool FShowTable = true;
};

}  // namespace vantelm
