/*
 * Shows a palette as one pixmap in a label, pinned top left and redrawn whole by each SetPalette
 * call.
 */
#include "deltascan/PaletteView.h"

#include "deltascan/ViewerImages.h"

namespace vantelm {

TPaletteView::TPaletteView(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignLeft | Qt::AlignTop); }

void TPaletteView::SetPalette(const TKtRgbPalette& palette, const std::array<bool, 256>& marks) {
    setPixmap(QPixmap::fromImage(PaletteSwatches(palette, marks)));
}

}  // namespace vantelm
