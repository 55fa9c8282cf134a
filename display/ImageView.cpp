/*
 * A scroll area holds one canvas widget, sized to the image times the zoom, and the canvas reads
 * the view's private state back whenever it is painted. The setters store their value and schedule
 * a repaint; a new image or zoom also changes the canvas's size, so those two go through Resize.
 * No scaled copy is kept: a paint builds just the exposed area from the original pixels.
 */
#include "display/ImageView.h"

#include <QCheckBox>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "display/ViewerImages.h"

namespace vantelm {

// Draws the view's image in device pixels, so that neither the zoom nor the
// screen's scaling smooths it.
class TImageCanvas : public QWidget {
public:
    explicit TImageCanvas(TImageView& view) : QWidget(&view), FView(view) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // The scaling of whatever is painted on: the screen, or an image
        // the widget is rendered into.
        const double ratio = painter.deviceTransform().m11();
        // Rounds outward, so that a fractional ratio leaves no unpainted seam. At ratio 1.5 an
        // exposed strip from x 1, 3 wide, has right() 4 and gives device columns 1 to 7, which
        // covers the 1.5 to 6 it needs.
        const QRectF logical = event->rect();
        const QRect device(QPoint(static_cast<int>(std::floor(logical.left() * ratio)),
                                  static_cast<int>(std::floor(logical.top() * ratio))),
                           QPoint(static_cast<int>(std::ceil((logical.right() + 1) * ratio)) - 1,
                                  static_cast<int>(std::ceil((logical.bottom() + 1) * ratio)) - 1));
        const std::vector<bool> none;
        const QImage area =
            ZoomedArea(FView.FImage, FView.FZoom * ratio, device, FView.FMarksShown ? FView.FMarks : none,
                       FView.FTransparencyShown ? FView.FTransparent : none,
                       std::max(1, static_cast<int>(std::lround(kCheckerSquare * ratio))));
        // Undoes the screen's scaling, so that one unit is one device pixel and the area is drawn
        // 1:1 instead of being scaled again.
        painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        painter.drawImage(device.topLeft(), area);
    }

private:
    TImageView& FView;
};

TImageView::TImageView(const QString& caption, QWidget* parent) : QScrollArea(parent) {
    setAccessibleName(caption);
    auto* canvas = new TImageCanvas(*this);
    canvas->setAccessibleName(caption + QStringLiteral(" image"));
    setWidget(canvas);
    setWidgetResizable(false);
}

// Marks and transparency stay as they were, one a pixel of the previous image, so an image of
// another size needs new ones. Set in the same handler, they are painted together, as update()
// only schedules.
void TImageView::SetImage(QImage image) {
    FImage = std::move(image);
    Resize();
}

void TImageView::SetMarks(std::vector<bool> marks) {
    FMarks = std::move(marks);
    widget()->update();
}

void TImageView::SetMarksShown(bool shown) {
    FMarksShown = shown;
    widget()->update();
}

void TImageView::SetTransparent(std::vector<bool> transparent) {
    FTransparent = std::move(transparent);
    widget()->update();
}

void TImageView::SetTransparencyShown(bool shown) {
    FTransparencyShown = shown;
    widget()->update();
}

void TImageView::SetZoom(double factor) {
    FZoom = factor;
    Resize();
}

// Measured as if no scroll bar showed, so the answer does not change when zooming makes the bars
// come or go.
QSize TImageView::Room() const { return maximumViewportSize() - QSize(4, 4); }

QCheckBox* MakeTransparencyBox(QWidget* parent) {
    auto* box = new QCheckBox(QStringLiteral("&Transparency"), parent);
    box->setObjectName(QStringLiteral("TransparencyBox"));
    box->setAccessibleName(QStringLiteral("Show transparency"));
    box->setToolTip(
        QStringLiteral("The sprite's transparent pixels as a checkerboard; off: in the colour of palette entry 0"));
    box->setChecked(true);
    return box;
}

// Rounds up so that a partly covered last pixel has room: 5 pixels at zoom 0.5 take 3. The
// explicit update is needed because resizing to the same size repaints nothing.
void TImageView::Resize() {
    widget()->resize(std::max(1, static_cast<int>(std::ceil(FImage.width() * FZoom))),
                     std::max(1, static_cast<int>(std::ceil(FImage.height() * FZoom))));
    widget()->update();
}

}  // namespace vantelm
