/*
 * Puts the two sides of a record comparison into words. SidesSummary writes one line for each side
 * and takes its text from SideSummary, which starts from the kind's name and adds details that
 * suit the view and the decoded content. MakeSummaryLabel puts a given text in a label it can be
 * copied from.
 */
#include "display/RecordSummary.h"

#include <QLabel>

namespace vantelm {

QString SideSummary(const TRecordView& view, const TRecordSide& side) {
    // Tested first, so nothing below describes a side that is not there.
    if (!side.Present) return QStringLiteral("none (a new file)");
    const TKtRecordInfo& info = side.Info;
    QString text = QString::fromLatin1(RecordKindName(info.Kind));
    if (view.Kind == TRecordViewKind::Image) {
        text += QStringLiteral(", %1 x %2").arg(side.Image.Width).arg(side.Image.Height);
        if (info.Kind == TKtRecordKind::Bitmap)
            text += info.Levels.size() == 1 ? QStringLiteral(", 1 level")
                                            : QStringLiteral(", %1 levels").arg(info.Levels.size());
        // A sprite without a palette number is shown with palette 0.
        if (info.Kind == TKtRecordKind::Sprite) text += QStringLiteral(", palette %1").arg(info.Palette.value_or(0));
        if (side.Image.BytesPerPixel == 3) text += QStringLiteral(", 24-bit");
    } else if (side.Decoded() && side.Sound) {
        // Replaces the kind's name instead of adding to it; the size is that of the decoded
        // content.
        text = QStringLiteral("sound, %1, %2 bytes")
                   .arg(QString::fromStdString(DescribeWave(*side.Sound)))
                   .arg(side.Content.size());
    } else if (view.Kind != TRecordViewKind::Palette && side.Decoded()) {
        // A palette, or a side that did not decode, gets no size and keeps the bare kind name.
        text += QStringLiteral(", %1 bytes").arg(side.Content.size());
    }
    return text;
}

QString SidesSummary(const TRecordView& view) {
    // A new file gets a sentence in place of the original's line, so the modified side is on the
    // second line either way.
    QString summary = view.IsNew() ? QStringLiteral("A new file: only the modified side is shown.\n")
                                   : QStringLiteral("Original: %1\n").arg(SideSummary(view, view.Original));
    return summary + QStringLiteral("Modified: %1").arg(SideSummary(view, view.Modified));
}

QLabel* MakeSummaryLabel(QWidget* parent, const QString& text) {
    // The parent owns the label, so the caller must not delete it while relying on the parent to
    // do so.
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAccessibleName(QStringLiteral("About the file"));
    return label;
}

}  // namespace vantelm
