// The viewer's pages for records other than images: each shows what both
// sides hold in the display made for that kind of content.
#pragma once

#include "deltascan/RecordView.h"

class QWidget;

namespace vantelm {

// Both palettes as swatches, differing entries marked.
QWidget* MakePaletteComparison(const TRecordView& view, QWidget* parent);
// The line differences of two texts.
QWidget* MakeTextComparison(const TRecordView& view, QWidget* parent);
// Both contents in hex, differences marked.
QWidget* MakeByteComparison(const TRecordView& view, QWidget* parent);
// Why a side cannot be shown.
QWidget* MakeFailureComparison(const TRecordView& view, QWidget* parent);

}  // namespace vantelm
