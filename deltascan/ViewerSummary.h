// The lines above a viewer's sides that say what each side holds.
#pragma once

#include <QString>

#include "comparison/RecordView.h"

class QLabel;
class QWidget;

namespace vantelm {

// "bitmap, 64 x 32, 4 levels", "data, 120 bytes", or that there is none.
QString SideSummary(const TRecordView& view, const TRecordSide& side);

// "A new file: ..." or "Original: ...", then "Modified: ...".
QString SidesSummary(const TRecordView& view);

// The selectable, wrapping label that holds the summary.
QLabel* MakeSummaryLabel(QWidget* parent, const QString& text);

}  // namespace vantelm
