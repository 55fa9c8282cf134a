// The 256 colours of one palette as swatches in palette order, the entries
// that differ from another palette marked.
#pragma once

#include <QLabel>
#include <array>

#include "archive/conversion/RecordDecode.h"

namespace vantelm {

class TPaletteView : public QLabel {
public:
    explicit TPaletteView(QWidget* parent);

    void SetPalette(const TKtRgbPalette& palette, const std::array<bool, 256>& marks);
};

}  // namespace vantelm
