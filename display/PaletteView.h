// The colours of one palette as swatches in palette order, the entries
// that differ from another palette outlined in black and white so that the
// mark shows on any colour. All 256 entries, or only the first ones where
// the rest of the palette is no part of the image.
#pragma once

#include <QWidget>
#include <array>

#include "archive/records/RecordDecode.h"

namespace vantelm {

class TPaletteView : public QWidget {
public:
    // columns swatches a row (16 rows of 16, or 8 compact rows of 32),
    // each cell pixels square.
    TPaletteView(int columns, int cell, QWidget* parent);

    void SetPalette(const TKtRgbPalette& palette, const std::array<bool, 256>& marks);
    // Shows the first count entries only (1 to 256), in as few rows as
    // they take.
    void SetShownEntries(int count);
    int ShownEntries() const { return FShown; }
    QSize sizeHint() const override;

    // The entry under point, or -1 for none.
    int EntryAt(const QPoint& point) const;
    // "Entry 12: red 255, green 128, blue 0 (#FF8000)", the tooltip of its swatch.
    QString EntryText(int entry) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A swatch's tooltip tells its index and colour.
    bool event(QEvent* event) override;

private:
    const int FColumns;
    const int FCell;
    TKtRgbPalette FPalette{};
    std::array<bool, 256> FMarks{};
    int FShown = 256;
};

}  // namespace vantelm
