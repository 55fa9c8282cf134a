// The viewer's pages for records other than images: each shows what both
// sides hold in the display made for that kind of content.
#pragma once

#include "comparison/RecordView.h"

class QWidget;

namespace vantelm {

class TSoundPlayer;

// Both palettes as swatches, differing entries marked.
QWidget* MakePaletteComparison(const TRecordView& view, QWidget* parent);
// The line differences of two texts, opened at the first change.
QWidget* MakeTextComparison(const TRecordView& view, QWidget* parent);
// Both contents in hex, one above the other and scrolling together, every
// difference marked and the first in view; sounds with their format and a
// button that plays each through player; records that do not decode with
// the reason and their stored bytes.
QWidget* MakeByteComparison(const TRecordView& view, TSoundPlayer& player, QWidget* parent);

}  // namespace vantelm
