/*
 * Shows an image in a scroll area, zoomed and with optional marks. The setters store their part
 * and redraw the whole from the unscaled image, so zooming repeatedly loses no detail.
 */
#include "deltascan/ImageView.h"

#include <QLabel>

#include "deltascan/ViewerImages.h"

namespace vantelm {

TImageView::TImageView(const QString& caption, QWidget* parent) : QScrollArea(parent), FPicture(new QLabel(this)) {
    setAccessibleName(caption);
    FPicture->setAccessibleName(caption + QStringLiteral(" image"));
    FPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(FPicture);
    // The label keeps the size of its picture, so a picture larger than the viewport gets scroll
    // bars.
    setWidgetResizable(false);
}

void TImageView::SetImage(QImage image) {
    FImage = std::move(image);
    Render();
}

void TImageView::SetMarks(std::vector<bool> marks) {
    FMarks = std::move(marks);
    Render();
}

void TImageView::SetMarksShown(bool shown) {
    FMarksShown = shown;
    Render();
}

void TImageView::SetZoom(double factor) {
    FZoom = factor;
    Render();
}

// Measured as if no scroll bars were shown, so the result does not change when they come and go. A
// viewport of 400 by 300 gives 396 by 296.
QSize TImageView::Room() const { return maximumViewportSize() - QSize(4, 4); }

void TImageView::Render() {
    // Hidden marks are drawn as an empty list, while FMarks keeps them for the next switch.
    const std::vector<bool> none;
    FPicture->setPixmap(QPixmap::fromImage(ZoomedWithMarks(FImage, FZoom, FMarksShown ? FMarks : none)));
    FPicture->adjustSize();
}

}  // namespace vantelm
