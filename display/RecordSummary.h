// The lines above a record's display that say what it holds: one side
// for a preview, both for the viewer.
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
