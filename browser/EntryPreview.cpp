/*
 * Shows one entry at a time as a summary line over a page made for its kind. Show drops the old
 * page, stores the new view and then has a maker build the page from that stored view, which later
 * clicks read as well. The zoom box and image view exist only on an image page, so null pointers
 * mean that no image is shown. The choices of zoom, transparency and table form belong to the
 * preview and outlast the pages; each page takes them over before its signals are connected.
 */
#include "browser/EntryPreview.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "desktop/WindowParts.h"
#include "display/FailureView.h"
#include "display/HexView.h"
#include "display/ImageView.h"
#include "display/PaletteView.h"
#include "display/RecordSummary.h"
#include "display/SoundView.h"
#include "display/TextOrTable.h"
#include "display/ViewerImages.h"
#include "display/ZoomBox.h"
#include "viewing/RecordReading.h"

namespace vantelm {

namespace {

// Compact swatches under an image; a palette record, and an image of a few
// colours, get larger ones.
constexpr int kImageSwatchColumns = 32;
constexpr int kImageSwatchCell = 8;
constexpr int kPaletteSwatchColumns = 16;
constexpr int kPaletteSwatchCell = 14;

// The page comes back with its empty layout in the second argument. It is a child of parent at
// once, but Show is what places it in the preview's layout.
QWidget* NewPage(QWidget* parent, QVBoxLayout*& layout) {
    auto* page = new QWidget(parent);
    layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return page;
}

}  // namespace

TEntryPreview::TEntryPreview(TUrlOpener& opener, QWidget* parent)
    : QWidget(parent), FSounds(opener), FSummary(MakeSummaryLabel(this, QString())), FLayout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("Preview"));
    setAccessibleName(QStringLiteral("Preview"));
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->addWidget(FSummary);
    ShowMessage(QStringLiteral("Select a file to see it here."));
}

// Deleting the page deletes the widgets on it, so the pointers to the image view and zoom box must
// be reset with it: StepZoom, ZoomToFit and Show test them for null. The deletion is immediate, so
// no handler of a control on the page may lead here.
void TEntryPreview::Clear() {
    delete FPage;
    FPage = nullptr;
    FImage = nullptr;
    FZoom = nullptr;
}

void TEntryPreview::ShowMessage(const QString& text) {
    Clear();
    FView = {};
    FName.clear();
    FSummary->setText(text);
    // The empty page takes the height left over, as a real page does, and keeps the summary at the
    // top.
    FPage = new QWidget(this);
    FLayout->addWidget(FPage, 1);
}

void TEntryPreview::Show(const QString& name, TSideView view, const QString& notes) {
    Clear();
    // Has to come before the summary and the page makers, which read FView and not the argument.
    FView = std::move(view);
    FName = name;
    QString summary = QStringLiteral("%1: %2").arg(name, SideSummary(FView.Kind, FView.Side));
    if (!notes.isEmpty()) summary += QStringLiteral("\nSprite palette: %1").arg(notes);
    FSummary->setText(summary);
    // Clear left FPage null, so a new kind needs a case here before the page is added to the
    // layout.
    switch (FView.Kind) {
        case TRecordViewKind::Image: FPage = MakeImagePage(); break;
        case TRecordViewKind::Palette: FPage = MakePalettePage(); break;
        case TRecordViewKind::Text: FPage = MakeTextPage(); break;
        case TRecordViewKind::Binary:
        case TRecordViewKind::Sound:
        case TRecordViewKind::Undecodable: FPage = MakeBytePage(); break;
    }
    FLayout->addWidget(FPage, 1);
    // A first zoom from the room the view reports now. While the zoom is automatic or Fit, the
    // resize that comes with its placing works it out again.
    if (FImage != nullptr) ShowZoom();
}

QWidget* TEntryPreview::MakeImagePage() {
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(this, layout);
    auto* bar = new QHBoxLayout;
    FZoom = Named(new TZoomBox(page), "ZoomBox");
    FZoom->setToolTip(QStringLiteral("Zoom In Ctrl++, Zoom Out Ctrl+-, Actual Size Ctrl+0, Fit Ctrl+9"));
    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom"), page);
    zoomLabel->setBuddy(FZoom);
    bar->addWidget(zoomLabel);
    bar->addWidget(FZoom);
    const bool sprite = FView.Side.Info.Kind == TKtRecordKind::Sprite;
    QCheckBox* transparency = sprite ? MakeTransparencyBox(page) : nullptr;
    if (transparency != nullptr) {
        // Set before toggled is connected, so restoring the choice does not run the handler; the
        // image gets the same value directly below.
        transparency->setChecked(FShowTransparency);
        bar->addWidget(transparency);
    }
    bar->addStretch();
    layout->addLayout(bar);

    const TKtDecodedImage& image = FView.Side.Image;
    FImage = Named(new TImageView(FName, page), "ImageView");
    FImage->SetImage(ImageOf(image));
    FImage->SetTransparent(TransparentPixels(image, sprite));
    FImage->SetTransparencyShown(FShowTransparency);
    if (transparency != nullptr)
        connect(transparency, &QCheckBox::toggled, this, [this](bool shown) {
            FShowTransparency = shown;
            FImage->SetTransparencyShown(shown);
        });
    // The pane's room is known once the layout has placed the view, and
    // changes with the window.
    FImage->installEventFilter(this);
    // The view scrolls with the keys when it has the focus: a frame in the
    // highlight colour says so.
    FImage->setStyleSheet(
        QStringLiteral("#ImageView { border: 2px solid palette(mid); }"
                       "#ImageView:focus { border: 2px solid palette(highlight); }"));
    layout->addWidget(FImage, 1);
    // With one byte a pixel, the pixels are indices into the palette, so its swatches are worth
    // showing.
    if (image.BytesPerPixel == 1) {
        const int used = UsedPaletteEntries(image);
        // 16 used entries still get the 16 large columns; 17 get the 32 small ones.
        const bool few = used <= kPaletteSwatchColumns;
        auto* swatches = Named(new TPaletteView(few ? kPaletteSwatchColumns : kImageSwatchColumns,
                                                few ? kPaletteSwatchCell : kImageSwatchCell, page),
                               "ImagePalette");
        swatches->SetPalette(image.Palette, {});
        swatches->SetShownEntries(used);
        const QString entries = used < 256 ? QStringLiteral("Palette: %1 of 256 entries used").arg(used)
                                           : QStringLiteral("Palette: 256 entries");
        swatches->setAccessibleName(QStringLiteral("Palette"));
        swatches->setAccessibleDescription(entries);
        swatches->setToolTip(used < 256 ? entries + QStringLiteral("; the others are black and no pixel uses them")
                                        : entries);
        auto* caption = Named(new QLabel(entries, page), "PaletteCaption");
        caption->setWordWrap(true);
        layout->addWidget(caption);
        layout->addWidget(swatches);
    }
    // Index 0 is a choice too; only -1 means none. Restored before the connection below, it
    // triggers nothing, and Show applies it through ShowZoom once the page is in place.
    if (FZoomChoice >= 0) FZoom->setCurrentIndex(FZoomChoice);
    // Every change but the preview's own choice (made with the box's
    // signals blocked) is the user's: in the box, or by the menu's keys.
    connect(FZoom, &QComboBox::currentIndexChanged, this, [this](int index) {
        FZoomChoice = index;
        Guarded([this] { ShowZoom(); });
    });
    return page;
}

QWidget* TEntryPreview::MakePalettePage() {
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(this, layout);
    auto* swatches = Named(new TPaletteView(kPaletteSwatchColumns, kPaletteSwatchCell, page), "PaletteView");
    swatches->setAccessibleName(QStringLiteral("Palette"));
    swatches->SetPalette(FView.Side.Palette, {});
    // Aligned left, the swatches keep their own width instead of being spread over the pane; the
    // stretch below them takes the spare height.
    layout->addWidget(swatches, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

QWidget* TEntryPreview::MakeTextPage() {
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(this, layout);
    auto* text = Named(new TTextOrTable(FView.Lines, QStringLiteral("Text"), page), "TextOrTable");
    // Applied before the toggle is connected, so only a later click changes FShowTable. Where
    // there is no toggle, the last choice is kept for the next text that has one.
    text->ShowTable(FShowTable);
    if (QCheckBox* toggle = text->Toggle())
        connect(toggle, &QCheckBox::toggled, this, [this](bool shown) { FShowTable = shown; });
    layout->addWidget(text, 1);
    return page;
}

// Serves three kinds: binary content in hex, a sound with its player above the same hex, and an
// undecodable record with its failure. A Sound view that carries no sound data falls back to hex
// alone.
QWidget* TEntryPreview::MakeBytePage() {
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(this, layout);
    const TRecordSide& side = FView.Side;
    if (FView.Kind == TRecordViewKind::Sound && side.Sound) {
        auto* sound = Named(new TSoundView(*side.Sound, QStringLiteral("&Play"), page), "SoundView");
        sound->setAccessibleName(QStringLiteral("Sound"));
        // The button goes through PlaySound, as an outside caller does, and so plays what FView
        // holds at the click.
        sound->OnPlay = [this] { PlaySound(); };
        layout->addWidget(sound);
    }
    // An undecodable record shows its stored bytes, where the other kinds show the content.
    if (FView.Kind == TRecordViewKind::Undecodable) {
        auto* stored = Named(
            new TFailureView(
                StoredCaption(QStringLiteral("Does not decode: %1").arg(QString::fromLocal8Bit(side.Failure)), side),
                side.Stored, page),
            "FailureView");
        stored->Hex().setAccessibleName(QStringLiteral("Stored bytes"));
        layout->addWidget(stored, 1);
    } else {
        auto* hex = Named(new THexView(page), "HexView");
        hex->setAccessibleName(QStringLiteral("Bytes"));
        hex->SetBytes(side.Content);
        layout->addWidget(hex, 1);
    }
    return page;
}

// A changed index reaches the handler connected in MakeImagePage, which redraws the image.
void TEntryPreview::StepZoom(int step) {
    if (FZoom == nullptr) return;
    if (step == 0)
        FZoom->SetFactor(1);
    else
        FZoom->Step(step);
    // Also where the box stays as it was (1x asked at 1x): the choice is made.
    FZoomChoice = FZoom->currentIndex();
}

void TEntryPreview::ZoomToFit() {
    if (FZoom == nullptr) return;
    FZoom->SetFactor(0);
    // When the automatic zoom had already settled on Fit, the index does not change and no signal
    // comes; recording it here still makes Fit the user's choice for the next images.
    FZoomChoice = FZoom->currentIndex();
}

bool TEntryPreview::PlaySound() {
    const TRecordSide& side = FView.Side;
    if (FView.Kind != TRecordViewKind::Sound || !side.Sound) return false;
    QString file = FName;
    // Each character outside the set becomes an underscore and the ending is added, not replaced:
    // "sfx/door 1.snd" plays as "sfx_door_1.snd.wav".
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    // The lambda refers into FView, so it has to run before another entry is shown.
    FSounds.Play([&side](const TKtByteSink& sink) { CopyWholeContent(side, sink); },
                 (file.isEmpty() ? QStringLiteral("sound") : file) + QStringLiteral(".wav"));
    return true;
}

// Needs an image page. Without a choice by the user it first puts the best crisp factor in the
// box; then, in either case, it takes the factor from the box and turns Fit into a real number.
void TEntryPreview::ShowZoom() {
    if (FZoomChoice < 0) {
        // Shown in the box, so that the keys step on from it.
        const QSignalBlocker quiet(FZoom);
        // With signals on, this would run the handler that stores FZoomChoice, and one image's
        // automatic zoom would stick for all later ones.
        FZoom->SetFactor(CrispFactor(FImage->ImageSize(), FImage->Room()));
    }
    double factor = FZoom->Factor();
    if (factor == 0) {
        const QSize size = FImage->ImageSize();
        const QSize room = FImage->Room();
        // The tighter side decides: 800x600 in a room of 400x450 gives min(0.5, 0.75) = 0.5. Small
        // images grow, as 100x100 in 450x300 gives 3. The inner limits of 1 prevent division by
        // zero, and 0.05 keeps the zoom above zero when there is no room.
        factor = std::max(0.05, std::min(static_cast<double>(room.width()) / std::max(size.width(), 1),
                                         static_cast<double>(room.height()) / std::max(size.height(), 1)));
    }
    FImage->SetZoom(factor);
}

// Only an automatic zoom or Fit depends on the room; a fixed factor stays through a resize. The
// event is passed on, so the view still handles it itself.
bool TEntryPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FImage && event->type() == QEvent::Resize && (FZoomChoice < 0 || FZoom->Factor() == 0))
        Guarded([this] { ShowZoom(); });
    return QWidget::eventFilter(watched, event);
}

int CrispFactor(QSize image, QSize room) {
    // Largest first, and an exact fit counts: 300x200 in 700x500 fails at 4 (1200 wide) and fits
    // at 2 (600x400).
    for (const int factor : {4, 2, 1})
        if (image.width() * factor <= room.width() && image.height() * factor <= room.height()) return factor;
    return 0;
}

}  // namespace vantelm
