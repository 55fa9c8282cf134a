// The lines above a record's display that say what it holds: one side
// for a preview, both for the viewer.
#pragma once

#include <QString>

#include "viewing/RecordSide.h"

class QLabel;
class QWidget;

namespace vantelm {

// "bitmap, 64 x 32, 4 levels", "data, 120 bytes", or that there is none;
// and what of a large record is shown: an image scaled down, the first
// bytes of a content.
QString SideSummary(TRecordViewKind kind, const TRecordSide& side);

// "A new file: ..." or "Original: ...", then "Modified: ...".
QString SidesSummary(TRecordViewKind kind, const TRecordSide& original, const TRecordSide& modified);

// Under a record that does not decode: the reason, and how much of the
// record the bytes below show when they are only its first.
QString StoredCaption(const QString& reason, const TRecordSide& side);

// The selectable, wrapping label that holds the summary.
QLabel* MakeSummaryLabel(QWidget* parent, const QString& text);

}  // namespace vantelm
