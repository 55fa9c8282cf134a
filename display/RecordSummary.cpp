/*
 * Puts into words what the viewer shows of a record: its kind, its measures, and how much of it is
 * on view when it was cut or reduced. SideSummary describes one side and SidesSummary joins two of
 * them, while StoredCaption serves a record shown as stored bytes. Totals are those of the whole
 * record, and the notes on cutting tell how much of it was loaded. The functions keep no state.
 */
#include "display/RecordSummary.h"

#include <QLabel>
#include <QLocale>
#include <algorithm>

namespace vantelm {

namespace {

// Content sides built whole (as tests build them) give no size of their own.
int64_t ContentSizeOf(const TRecordSide& side) {
    // A side cut to 4096 of 90000 bytes gives 90000; one with a ContentSize of 0 and 120 bytes of
    // content gives 120.
    return std::max(side.ContentSize, static_cast<int64_t>(side.Content.size()));
}

// "4.0 MiB": how much of a record is shown.
QString ShownSize(size_t bytes) {
    // The C locale keeps the decimal point and the units the same whatever the user's language.
    return QLocale::c().formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeIecFormat);
}

// A text is shown by whole lines, anything else by its first bytes.
QString FirstBytesNote(TRecordViewKind kind, const TRecordSide& side) {
    // Empty for a side held whole, so callers append the note without testing first.
    if (!side.ContentCut()) return {};
    // Counts line ends, so a last piece without one would not be counted.
    if (kind == TRecordViewKind::Text)
        return QStringLiteral("; its first %1 lines are shown")
            .arg(std::count(side.Content.begin(), side.Content.end(), '\n'));
    return QStringLiteral("; the first %1 are shown").arg(ShownSize(side.Content.size()));
}

}  // namespace

// An absent side returns before its Info is read. A side that did not decode, unless viewed as an
// image, gets its kind's name alone, and so does a palette.
QString SideSummary(TRecordViewKind kind, const TRecordSide& side) {
    if (!side.Present) return QStringLiteral("none (a new file)");
    const TKtRecordInfo& info = side.Info;
    QString text = QString::fromLatin1(RecordKindName(info.Kind));
    // The size comes from the record's Info, so it is the full one even when the picture is
    // reduced: 4000 x 3000 at step 4 is followed by a note of 1/4 and the reduced size.
    if (kind == TRecordViewKind::Image) {
        text += QStringLiteral(", %1 x %2").arg(info.Width).arg(info.Height);
        if (info.Kind == TKtRecordKind::Bitmap)
            text += info.Levels.size() == 1 ? QStringLiteral(", 1 level")
                                            : QStringLiteral(", %1 levels").arg(info.Levels.size());
        if (info.Kind == TKtRecordKind::Sprite) text += QStringLiteral(", palette %1").arg(info.Palette.value_or(0));
        if (side.Image.BytesPerPixel == 3) text += QStringLiteral(", 24-bit");
        if (side.Image.Step > 1)
            text += QStringLiteral("; too large to show whole, shown at 1/%1 of its size (%2 x %3)")
                        .arg(side.Image.Step)
                        .arg(side.Image.Width)
                        .arg(side.Image.Height);
    } else if (side.Decoded() && side.Sound) {
        // Replaces the kind's name instead of adding to it.
        text = QStringLiteral("sound, %1, %2 bytes")
                   .arg(QString::fromStdString(DescribeWave(*side.Sound)))
                   .arg(ContentSizeOf(side)) +
               FirstBytesNote(kind, side);
    } else if (kind != TRecordViewKind::Palette && side.Decoded()) {
        text += QStringLiteral(", %1 bytes").arg(ContentSizeOf(side)) + FirstBytesNote(kind, side);
    }
    return text;
}

QString SidesSummary(TRecordViewKind kind, const TRecordSide& original, const TRecordSide& modified) {
    QString summary = !original.Present ? QStringLiteral("A new file: only the modified side is shown.\n")
                                        : QStringLiteral("Original: %1\n").arg(SideSummary(kind, original));
    return summary + QStringLiteral("Modified: %1").arg(SideSummary(kind, modified));
}

// The reason stands alone when all stored bytes are held; with 65536 of 200000 it gains the line
// "Its first 64.0 KiB of 200000 bytes:".
QString StoredCaption(const QString& reason, const TRecordSide& side) {
    if (!side.StoredCut()) return reason;
    return reason +
           QStringLiteral("\nIts first %1 of %2 bytes:").arg(ShownSize(side.Stored.size())).arg(side.StoredSize);
}

QLabel* MakeSummaryLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAccessibleName(QStringLiteral("About the file"));
    return label;
}

}  // namespace vantelm
