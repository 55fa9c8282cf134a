// One image of a record, zoomed without smoothing at any screen scaling,
// with the pixels that differ from another image marked on request.
// Stands on its own with one image, so a preview of a single record can use
// it as well as the viewer's two sides.
#pragma once

#include <QImage>
#include <QScrollArea>
#include <vector>

class QCheckBox;

namespace vantelm {

class TImageView : public QScrollArea {
    Q_OBJECT

public:
    // caption names the view, and the image in it, for assistive tools.
    TImageView(const QString& caption, QWidget* parent);

    void SetImage(QImage image);
    // One mark a pixel, top row first; empty for none.
    void SetMarks(std::vector<bool> marks);
    void SetMarksShown(bool shown);
    // One a pixel, top row first, the pixels drawn as a checkerboard while
    // shown; empty for none.
    void SetTransparent(std::vector<bool> transparent);
    void SetTransparencyShown(bool shown);
    // Screen pixels an image pixel takes, before the screen's own scaling.
    void SetZoom(double factor);
    QSize ImageSize() const { return FImage.size(); }
    // What the image may fill without scrolling.
    QSize Room() const;
    // The widget the image is drawn on.
    QWidget& Canvas() const { return *widget(); }

private:
    friend class TImageCanvas;
    void Resize();

    QImage FImage;
    std::vector<bool> FMarks;
    bool FMarksShown = false;
    std::vector<bool> FTransparent;
    bool FTransparencyShown = true;
    double FZoom = 1;
};

// The toggle of the checkerboard that stands for a sprite's transparent
// pixels, ticked: "&Transparency".
QCheckBox* MakeTransparencyBox(QWidget* parent);

}  // namespace vantelm
