/*
 * Builds the viewer's pages for palettes, texts, and bytes or sounds. Each page starts from
 * NewPage, which puts the summary on top; the displays follow, and a new file gets no original
 * side. Where there are differences to step through, a difference bar goes in above the displays,
 * its OnShow handler is set once the display it drives exists, and Show(0) then opens the first
 * difference. The widgets are children of the page, so the caller has only the page to look after.
 */
#include "deltascan/ComparisonPages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include "display/DifferenceBar.h"
#include "display/FailureView.h"
#include "display/HexView.h"
#include "display/PaletteView.h"
#include "display/RecordSummary.h"
#include "display/SoundPlayer.h"
#include "display/SoundView.h"
#include "display/TextOrTable.h"
#include "display/TextView.h"
#include "viewing/RecordReading.h"

namespace vantelm {

namespace {

// Full-size swatches: a palette record has the page to itself.
constexpr int kSwatchColumns = 16;
constexpr int kSwatchCell = 14;

// The widget to hand back and the layout still to be filled. Both belong to Qt's parent chain, so
// copying the struct copies pointers, not ownership.
struct TPage {
    QWidget* Widget;
    QVBoxLayout* Layout;
};

// The page: the summary on top, then what the caller adds.
TPage NewPage(QWidget* parent, const QString& summary) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeSummaryLabel(page, summary));
    return {page, layout};
}

QString Caption(bool original) { return original ? QStringLiteral("Original") : QStringLiteral("Modified"); }

QString ByteSummary(const TRecordView& view) {
    QString summary = SidesSummary(view.Kind, view.Original, view.Modified);
    if (view.IsNew()) return summary;
    // Without a difference, the contents are called the same only when neither side was cut;
    // otherwise the text speaks for the shown bytes alone.
    if (!view.FirstDifference)
        return summary + (view.Original.ContentCut() || view.Modified.ContentCut()
                              ? QStringLiteral("\nThe bytes shown are the same; the rest is not compared here.")
                              : QStringLiteral("\nThe contents are the same."));
    const int64_t at = *view.FirstDifference;
    // Each arg call fills the lowest numbered marker left, so their order matters: offset 26 reads
    // "offset 26 (0x1a)".
    return summary + QStringLiteral("\nFirst difference at offset %1 (0x%2); %3 runs of differing bytes are marked.")
                         .arg(at)
                         .arg(at, 0, 16)
                         .arg(view.DifferentBytes.size());
}

// One line per side that failed; an original that is not present is passed over. The final trim
// drops the line break left when only the original failed.
QString FailureSummary(const TRecordView& view) {
    QString text;
    if (view.Original.Present && !view.Original.Failure.empty())
        text += QStringLiteral("The original cannot be shown: %1\n").arg(QString::fromLocal8Bit(view.Original.Failure));
    if (!view.Modified.Failure.empty())
        text +=
            QStringLiteral("The modified file cannot be shown: %1").arg(QString::fromLocal8Bit(view.Modified.Failure));
    return text.trimmed();
}

// On a failure page one side may have decoded well. It has no failure text, so its record kind
// introduces the stored bytes instead.
QString StoredReason(const TRecordSide& side) {
    if (!side.Failure.empty()) return QStringLiteral("Does not decode: %1").arg(QString::fromLocal8Bit(side.Failure));
    return QStringLiteral("A %1 record; its stored bytes:").arg(QString::fromLatin1(RecordKindName(side.Info.Kind)));
}

}  // namespace

QWidget* MakePaletteComparison(const TRecordView& view, QWidget* parent) {
    const TPage page = NewPage(parent, view.IsNew() ? QStringLiteral("A new file: only the modified side is shown.")
                                                    : QStringLiteral("Differing entries are outlined."));
    auto* sides = new QHBoxLayout;
    for (const bool original : {true, false}) {
        if (original && view.IsNew()) continue;
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(Caption(original), page.Widget));
        auto* swatches = new TPaletteView(kSwatchColumns, kSwatchCell, page.Widget);
        swatches->setAccessibleName(Caption(original) + QStringLiteral(" palette"));
        // Both sides get the same list of differing entries, so an outlined swatch has its
        // counterpart at the same place on the other side.
        swatches->SetPalette(original ? view.Original.Palette : view.Modified.Palette, view.DifferentPaletteEntries);
        column->addWidget(swatches, 0, Qt::AlignLeft);
        // The stretch takes the spare height and keeps caption and swatches together at the top.
        column->addStretch();
        sides->addLayout(column);
    }
    page.Layout->addLayout(sides, 1);
    return page.Widget;
}

QWidget* MakeTextComparison(const TRecordView& view, QWidget* parent) {
    const TPage page = NewPage(
        parent, view.IsNew()
                    ? QStringLiteral("A new file: only the modified side is shown.\nModified: %1")
                          .arg(SideSummary(view.Kind, view.Modified))
                    : QStringLiteral("Lines of the original marked -, of the modified +.\nOriginal: %1\nModified: %2")
                          .arg(SideSummary(view.Kind, view.Original), SideSummary(view.Kind, view.Modified)));
    auto* text = new TTextOrTable(view.Lines, QStringLiteral("Line differences"), page.Widget);
    if (!view.IsNew()) {
        // Cells() decides what the bar steps through: the marks of a table when it is not null,
        // otherwise the changes between lines.
        if (text->Cells()) {
            auto* bar = new TDifferenceBar(QStringLiteral("changed cell"), text->Cells()->Marks.size(), page.Widget);
            page.Layout->addWidget(bar);
            bar->OnShow = [text](size_t index) { text->ShowMark(text->Cells()->Marks[index]); };
            bar->Show(0);
        } else {
            auto* bar = new TDifferenceBar(QStringLiteral("change"), view.Changes.size(), page.Widget);
            page.Layout->addWidget(bar);
            // The changes are copied into the handler because view is only a reference and may be
            // gone when the user steps on; the text widget lives as long as the page.
            bar->OnShow = [text, changes = view.Changes](size_t index) { text->Text().ShowLine(changes[index]); };
            bar->Show(0);
        }
    }
    page.Layout->addWidget(text, 1);
    return page.Widget;
}

QWidget* MakeByteComparison(const TRecordView& view, TSoundPlayer& player, QWidget* parent) {
    const bool failed = view.Kind == TRecordViewKind::Undecodable;
    const TPage page = NewPage(parent, failed ? FailureSummary(view) : ByteSummary(view));
    // The bar is placed now to sit above the hex views, but its handler waits until the loop below
    // has collected them.
    TDifferenceBar* bar = nullptr;
    if (!view.IsNew()) {
        bar = new TDifferenceBar(QStringLiteral("difference"), view.DifferentBytes.size(), page.Widget);
        page.Layout->addWidget(bar);
    }
    std::vector<THexView*> hexes;
    for (const bool original : {true, false}) {
        if (original && view.IsNew()) continue;
        const TRecordSide& side = original ? view.Original : view.Modified;
        page.Layout->addWidget(new QLabel(Caption(original), page.Widget));
        if (view.Kind == TRecordViewKind::Sound && side.Sound) {
            auto* sound = new TSoundView(*side.Sound,
                                         original ? QStringLiteral("Play &original") : QStringLiteral("Play &modified"),
                                         page.Widget);
            sound->setAccessibleName(Caption(original) + QStringLiteral(" sound"));
            // The handler owns a copy of the side, as view may be gone by the time the button is
            // pressed. The player is held by reference and has to outlive the page.
            sound->OnPlay = [&player, side, original] {
                player.Play([&side](const TKtByteSink& sink) { CopyWholeContent(side, sink); },
                            original ? QStringLiteral("original.wav") : QStringLiteral("modified.wav"));
            };
            page.Layout->addWidget(sound);
        }
        THexView* hex = nullptr;
        if (failed) {
            auto* stored = new TFailureView(StoredCaption(StoredReason(side), side), side.Stored, page.Widget);
            page.Layout->addWidget(stored, 1);
            hex = &stored->Hex();
        } else {
            hex = new THexView(page.Widget);
            hex->SetBytes(side.Content);
            page.Layout->addWidget(hex, 1);
        }
        hex->setAccessibleName(Caption(original) + QStringLiteral(" bytes"));
        // Both views get the same runs in the same order, so one index from the bar means the same
        // difference in each.
        hex->SetMarks(view.DifferentBytes);
        hexes.push_back(hex);
    }
    if (hexes.size() == 2) {
        // Linked both ways, so either bar moves the other. This does not go round forever, as a
        // scroll bar reports only a value that really changed.
        QObject::connect(hexes[0]->verticalScrollBar(), &QScrollBar::valueChanged, hexes[1]->verticalScrollBar(),
                         &QScrollBar::setValue);
        QObject::connect(hexes[1]->verticalScrollBar(), &QScrollBar::valueChanged, hexes[0]->verticalScrollBar(),
                         &QScrollBar::setValue);
    }
    if (bar != nullptr) {
        // Copies the vector of pointers, since the local one ends with this function while the bar
        // goes on calling.
        bar->OnShow = [hexes](size_t index) {
            for (THexView* hex : hexes) hex->ShowRun(index);
        };
        bar->Show(0);
    }
    return page.Widget;
}

}  // namespace vantelm
