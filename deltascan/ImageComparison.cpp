/*
 * Shows two versions of an image side by side, or one for a new file, with a shared zoom and
 * optional marks. The constructor builds the controls and the sides, connects them, and only then
 * fills in the pictures from FView. A change of sprite palettes replaces FView, so ShowSides has
 * to follow it to renew summary, pictures, swatches and marks. The zoom box, the shortcuts and
 * resizing all end in ShowZoom, which gives every side the same factor.
 */
#include "deltascan/ImageComparison.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "desktop/ArchiveOpenDialog.h"
#include "desktop/FileDialog.h"
#include "desktop/WindowParts.h"
#include "display/ImageView.h"
#include "display/PaletteView.h"
#include "display/RecordSummary.h"
#include "display/ViewerImages.h"
#include "display/ZoomBox.h"
#include "viewing/SpritePalette.h"

namespace vantelm {

namespace {

// Compact swatches under each image, so that the images get the room.
constexpr int kSwatchColumns = 32;
constexpr int kSwatchCell = 8;

// The count is grouped as the user's locale does it: 1234 becomes "1,234 pixels" in US English.
QString Pixels(size_t count) {
    return count == 1 ? QStringLiteral("1 pixel")
                      : QStringLiteral("%1 pixels").arg(QLocale().toString(qulonglong{count}));
}

// What the marks would show: the pixels whose colour differs, and whether
// only the palette's order changed.
QString MarksToolTip(const TRecordView& view) {
    // The order of the checks matters: a new file has nothing to compare with, and empty flags
    // mean that no comparison by pixel was made. Only after both does a count say something.
    if (view.IsNew()) return QStringLiteral("A new file: nothing to compare its pixels with");
    if (view.DifferentPixels.empty()) return QStringLiteral("The sides differ in size or depth: no pixels are marked");
    // DifferentPixels holds one flag per pixel, so the true ones are counted rather than its size
    // taken: 3 set among 100 flags give "Outline the 3 pixels whose colour differs".
    const auto changed =
        static_cast<size_t>(std::count(view.DifferentPixels.begin(), view.DifferentPixels.end(), true));
    if (changed == 0 && view.ReorderedPixels > 0)
        return QStringLiteral("No pixel changed colour: only the palette's order changed (%1 under another index)")
            .arg(Pixels(view.ReorderedPixels));
    QString tip = QStringLiteral("Outline the %1 whose colour differs").arg(Pixels(changed));
    if (view.ReorderedPixels > 0)
        tip +=
            QStringLiteral("; %1 kept the same colour under another palette index").arg(Pixels(view.ReorderedPixels));
    return tip;
}

}  // namespace

// The view is moved in because the page changes its own copy when sprite palettes are applied. The
// dialogs and the palette choice stay references and have to outlive the page.
TImageComparison::TImageComparison(TRecordView view, std::string viewedPath, TFileDialogs& dialogs,
                                   TSpritePaletteChoice& palettes, QWidget* parent)
    : QWidget(parent),
      FView(std::move(view)),
      FViewedPath(std::move(viewedPath)),
      FDialogs(dialogs),
      FPalettes(palettes),
      FSummary(MakeSummaryLabel(this, QString())),
      FZoom(new TZoomBox(this)),
      FMarks(new QCheckBox(QStringLiteral("&Mark differing pixels"), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FSummary);

    auto* bar = new QHBoxLayout;
    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom"), this);
    zoomLabel->setBuddy(FZoom);
    FMarks->setAccessibleName(QStringLiteral("Mark differing pixels"));
    bar->addWidget(zoomLabel);
    bar->addWidget(FZoom);
    bar->addWidget(FMarks);
    // The modified side decides, because it is the one that a new file has as well.
    const bool sprite = FView.Modified.Info.Kind == TKtRecordKind::Sprite;
    if (sprite) {
        FTransparency = MakeTransparencyBox(this);
        bar->addWidget(FTransparency);
        // The handler reads FSides when the box is toggled, so it can be connected here although
        // the sides are added further down.
        connect(FTransparency, &QCheckBox::toggled, this, [this](bool shown) {
            for (const TSide& side : FSides) side.Image->SetTransparencyShown(shown);
        });
        auto* choose = new QPushButton(QStringLiteral("&Palettes..."), this);
        choose->setAccessibleName(QStringLiteral("Choose the bitmaps archive of the sprite palettes"));
        bar->addWidget(choose);
        ConnectGuarded(this, choose, &QPushButton::clicked, &TImageComparison::ChoosePaletteArchive);
    }
    bar->addStretch();
    layout->addLayout(bar);

    // Ctrl+plus is typed as Ctrl+Shift+= on many keyboards, and Qt matches
    // the shifted key only against a sequence that names the Shift.
    AddZoomAction("ZoomIn", QStringLiteral("Zoom in"),
                  QKeySequence::keyBindings(QKeySequence::ZoomIn)
                      << QKeySequence(Qt::CTRL | Qt::Key_Equal) << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
                  1);
    AddZoomAction("ZoomOut", QStringLiteral("Zoom out"), QKeySequence::keyBindings(QKeySequence::ZoomOut), -1);
    AddZoomAction("ActualSize", QStringLiteral("Actual size"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, 0);

    auto* sides = new QHBoxLayout;
    // The original goes in first, so it stands on the left and is FSides[0] when there are two.
    // The modified side is added in any case, which is why ShowZoom can use FSides.back() without
    // a check.
    if (!FView.IsNew()) AddSide(&TRecordView::Original, QStringLiteral("Original"), *sides);
    AddSide(&TRecordView::Modified, QStringLiteral("Modified"), *sides);
    layout->addLayout(sides, 1);

    // Only after both AddSide calls, since it links the scroll bars of the views found in FSides.
    ScrollTogether();
    ConnectGuarded(this, FZoom, &QComboBox::currentIndexChanged, &TImageComparison::ShowZoom);
    connect(FMarks, &QCheckBox::toggled, this, [this](bool shown) {
        for (const TSide& side : FSides) side.Image->SetMarksShown(shown);
    });
    // Before ShowSides, which draws from the FView that this replaces.
    if (sprite) UseSpritePalettes();
    ShowSides();
}

void TImageComparison::AddZoomAction(const char* name, const QString& text, const QList<QKeySequence>& keys, int step) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    // Wherever the focus is in the viewer.
    action->setShortcutContext(Qt::WindowShortcut);
    // Qt triggers a shortcut only for an action added to a widget; having the page as parent is
    // not enough.
    addAction(action);
    // The zoom box follows, and it redraws.
    connect(action, &QAction::triggered, this, [this, step] {
        // Step 0 selects the box's first entry; 1 and -1 move it from where it stands.
        if (step == 0)
            FZoom->setCurrentIndex(0);
        else
            FZoom->Step(step);
    });
}

// The record is named by a pointer to a member of TRecordView, so one TSide works on whatever
// FView holds at the time, also after the sprite palettes have replaced it.
void TImageComparison::AddSide(const TRecordSide TRecordView::*record, const QString& caption, QHBoxLayout& sides) {
    auto* column = new QVBoxLayout;
    auto* image = new TImageView(caption, this);
    auto* swatches = new TPaletteView(kSwatchColumns, kSwatchCell, this);
    swatches->setAccessibleName(caption + QStringLiteral(" palette"));
    column->addWidget(new QLabel(caption, this));
    column->addWidget(image, 1);
    column->addWidget(swatches);
    sides.addLayout(column);
    FSides.push_back({record, image, swatches});
}

void TImageComparison::ScrollTogether() {
    // A new file has a single side and nothing to scroll with it.
    if (FSides.size() != 2) return;
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        const auto bar = [orientation](TImageView* view) {
            return orientation == Qt::Horizontal ? view->horizontalScrollBar() : view->verticalScrollBar();
        };
        QScrollBar* first = bar(FSides[0].Image);
        QScrollBar* second = bar(FSides[1].Image);
        // Each direction follows the other. It comes to rest because setValue signals only when
        // the value changes.
        connect(first, &QScrollBar::valueChanged, second, &QScrollBar::setValue);
        connect(second, &QScrollBar::valueChanged, first, &QScrollBar::setValue);
    }
}

// Passes FView through WithSpritePalettesFrom and takes the result back. The notes it collects are
// joined, "a" and "b" to "a; b", for ShowSummary. Nothing on screen changes until ShowSides runs.
void TImageComparison::UseSpritePalettes() {
    std::vector<std::string> notes;
    FView = WithSpritePalettesFrom(std::move(FView), FPalettes.ArchiveFor(FViewedPath), notes);
    QStringList texts;
    for (const std::string& note : notes) texts << QString::fromLocal8Bit(note);
    FPaletteNote = texts.join(QStringLiteral("; "));
}

void TImageComparison::ChoosePaletteArchive() {
    TFileDialog dialog;
    MakeArchiveOpenDialog(dialog);
    dialog.Title = QStringLiteral("Bitmaps archive for sprite palettes");
    dialog.FileName = PathText(FPalettes.ArchiveFor(FViewedPath));
    // Cancelling leaves both the chosen archive and the page as they were.
    if (!FDialogs.Execute(dialog)) return;
    // Stored first, because UseSpritePalettes asks FPalettes for the archive again.
    FPalettes.Pick(PathBytes(dialog.FileName));
    UseSpritePalettes();
    ShowSides();
}

void TImageComparison::ShowSides() {
    ShowSummary();
    for (const TSide& side : FSides) {
        // The member access binds before the .* operator, so this applies side.Record to FView.
        const TKtDecodedImage& image = (FView.*side.Record).Image;
        side.Image->SetImage(ImageOf(image));
        side.Image->SetMarks(FView.DifferentPixels);
        // Passed on at each refresh, since the box's own signal comes only when its state changes.
        side.Image->SetMarksShown(FMarks->isChecked());
        side.Image->SetTransparent(TransparentPixels(image, (FView.*side.Record).Info.Kind == TKtRecordKind::Sprite));
        // Only images of one byte per pixel index a palette; the others have no swatches to show.
        side.Swatches->setVisible(image.BytesPerPixel == 1);
        side.Swatches->SetPalette(image.Palette, FView.DifferentPaletteEntries);
    }
    // Off, with the tooltip saying why, when no pixel changed colour.
    FMarks->setEnabled(std::find(FView.DifferentPixels.begin(), FView.DifferentPixels.end(), true) !=
                       FView.DifferentPixels.end());
    FMarks->setToolTip(MarksToolTip(FView));
    FMarks->setAccessibleDescription(FMarks->toolTip());
    // Last, because the fitting factor is worked out from the sizes of the images just set.
    ShowZoom();
}

void TImageComparison::ShowSummary() {
    QString summary = SidesSummary(FView.Kind, FView.Original, FView.Modified);
    if (!FPaletteNote.isEmpty()) summary += QStringLiteral("\nSprite palette: %1").arg(FPaletteNote);
    if (!FView.IsNew() && FView.DifferentPixels.empty())
        summary += QStringLiteral("\nThe sides differ in size or depth: no pixels are marked.");
    else if (!FView.IsNew() && FView.Modified.Image.Step > 1)
        summary += QStringLiteral("\nOnly the pixels shown are compared: a difference between them may not show.");
    FSummary->setText(summary);
}

void TImageComparison::ShowZoom() {
    double factor = FZoom->Factor();
    if (factor == 0) {
        // A new QSize is -1 by -1, so the first image replaces it. Width and height grow
        // separately: 800 by 100 and 300 by 400 give 800 by 400.
        QSize largest;
        for (const TSide& side : FSides) largest = largest.expandedTo(side.Image->ImageSize());
        const QSize room = FSides.back().Image->Room();
        // The tighter direction wins: 800 by 400 in a room of 400 by 300 gives 0.5 and 0.75, so
        // 0.5. The lower limit keeps huge images visible: 10000 pixels in 400 would be 0.04 and
        // becomes 0.05. The inner max avoids dividing by zero or a negative size.
        factor = std::max(0.05, std::min(static_cast<double>(room.width()) / std::max(largest.width(), 1),
                                         static_cast<double>(room.height()) / std::max(largest.height(), 1)));
    }
    for (const TSide& side : FSides) side.Image->SetZoom(factor);
}

void TImageComparison::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A factor of 0 stands for fitting the room, the one zoom that depends on the page's size; a
    // fixed zoom needs no new work here.
    if (FZoom->Factor() == 0) Guarded([this] { ShowZoom(); });
}

}  // namespace vantelm
