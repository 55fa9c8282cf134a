#include "deltascan/ViewerWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <filesystem>

#include "controls/ApplicationErrors.h"
#include "deltascan/ListBoxResults.h"
#include "comparison/SpritePalette.h"
#include "deltascan/ViewerImages.h"
#include "desktop/ApplicationStart.h"
#include "desktop/ArchiveOpenDialog.h"
#include "desktop/FileDialog.h"
#include "desktop/WindowParts.h"
#include "platform/Exceptions.h"

namespace vantelm {

namespace {

// The bitmaps archive the user picked in any viewer, for the rest of the run.
std::string& PickedPaletteArchive() {
    static std::string picked;
    return picked;
}

const int kZooms[] = {1, 2, 4, 0};

QString HexRows(const std::vector<uint8_t>& bytes, int64_t around) {
    const int64_t first = std::max<int64_t>(0, (around / 16 - 4) * 16);
    QString text;
    for (int64_t row = first; row < static_cast<int64_t>(bytes.size()) && row < first + 16 * 12; row += 16) {
        text += QStringLiteral("%1 ").arg(row, 8, 16, QLatin1Char('0'));
        QString chars;
        for (int64_t at = row; at < row + 16; ++at) {
            if (at < static_cast<int64_t>(bytes.size())) {
                const uint8_t byte = bytes[static_cast<size_t>(at)];
                text += (at == around ? QStringLiteral(">") : QStringLiteral(" ")) +
                        QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
                chars += byte >= 0x20 && byte < 0x7F ? QChar(byte) : QLatin1Char('.');
            } else {
                text += QStringLiteral("   ");
            }
        }
        text += QStringLiteral("  ") + chars + QLatin1Char('\n');
    }
    return text;
}

QPlainTextEdit* ReadOnlyText(QWidget* parent, const QString& text, const QString& accessibleName) {
    auto* edit = new QPlainTextEdit(text, parent);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    edit->setAccessibleName(accessibleName);
    return edit;
}

QLabel* Picture(QWidget* parent, const QString& accessibleName) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAccessibleName(accessibleName);
    return label;
}

}  // namespace

std::string SpritePaletteArchiveFor(const std::string& viewedPath) {
    if (!PickedPaletteArchive().empty()) return PickedPaletteArchive();
    const std::vector<std::string> beside = BitmapsArchivesBeside(viewedPath);
    return beside.size() == 1 ? beside.front() : std::string();
}

TViewerWindow::TViewerWindow(TFileDialogs& dialogs, const std::string& name, const std::string& originalPath,
                             const std::string& modifiedPath, QWidget* parent)
    : QWidget(parent, Qt::Window), FDialogs(dialogs), FModifiedPath(modifiedPath) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ViewerWindow"));
    setWindowTitle(QStringLiteral("%1 - %2").arg(NameText(name), QString::fromLatin1(kApplicationTitle)));
    setFont(WindowFont());
    resize(640, 480);
    FView = ReadRecordView(originalPath, modifiedPath, name);

    auto* layout = new QVBoxLayout(this);
    FSummary = new QLabel(this);
    FSummary->setWordWrap(true);
    FSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FSummary->setAccessibleName(QStringLiteral("About the file"));
    layout->addWidget(FSummary);

    switch (FView.Kind) {
    case TRecordViewKind::Image: ShowImages(); break;
    case TRecordViewKind::Palette: ShowPalettes(); break;
    case TRecordViewKind::Text: ShowText(); break;
    case TRecordViewKind::Binary: ShowBinary(); break;
    case TRecordViewKind::Undecodable: ShowFailure(); break;
    }
}

int TViewerWindow::Zoom() const { return FZoom == nullptr ? 1 : kZooms[FZoom->currentIndex()]; }

QString TViewerWindow::SideSummary(const TRecordSide& side) const {
    if (!side.Present) return QStringLiteral("none (a new file)");
    const TKtRecordInfo& info = side.Info;
    QString text = QString::fromLatin1(RecordKindName(info.Kind));
    if (FView.Kind == TRecordViewKind::Image) {
        text += QStringLiteral(", %1 x %2").arg(side.Image.Width).arg(side.Image.Height);
        if (info.Kind == TKtRecordKind::Bitmap)
            text += info.Levels.size() == 1 ? QStringLiteral(", 1 level")
                                            : QStringLiteral(", %1 levels").arg(info.Levels.size());
        if (info.Kind == TKtRecordKind::Sprite) text += QStringLiteral(", palette %1").arg(info.Palette.value_or(0));
        if (side.Image.BytesPerPixel == 3) text += QStringLiteral(", 24-bit");
    } else if (FView.Kind != TRecordViewKind::Palette && side.Decoded()) {
        text += QStringLiteral(", %1 bytes").arg(side.Content.size());
    }
    return text;
}

void TViewerWindow::ShowImages() {
    auto* bar = new QHBoxLayout;
    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom"), this);
    FZoom = new QComboBox(this);
    FZoom->addItems({QStringLiteral("1x"), QStringLiteral("2x"), QStringLiteral("4x"), QStringLiteral("Fit")});
    FZoom->setAccessibleName(QStringLiteral("Zoom"));
    zoomLabel->setBuddy(FZoom);
    FMarks = new QCheckBox(QStringLiteral("&Mark differing pixels"), this);
    FMarks->setAccessibleName(QStringLiteral("Mark differing pixels"));
    FMarks->setEnabled(!FView.IsNew() && !FView.DifferentPixels.empty());
    bar->addWidget(zoomLabel);
    bar->addWidget(FZoom);
    bar->addWidget(FMarks);
    const bool sprite = FView.Modified.Info.Kind == TKtRecordKind::Sprite;
    if (sprite) {
        auto* palettes = new QPushButton(QStringLiteral("&Palettes..."), this);
        palettes->setAccessibleName(QStringLiteral("Choose the bitmaps archive of the sprite palettes"));
        bar->addWidget(palettes);
        connect(palettes, &QPushButton::clicked, this, [this] { Guarded([this] { ChoosePaletteArchive(); }); });
    }
    bar->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(bar);

    auto* sides = new QHBoxLayout;
    for (const bool original : {true, false}) {
        if (original && FView.IsNew()) continue;
        auto* column = new QVBoxLayout;
        auto* area = new QScrollArea(this);
        QLabel* image = Picture(area, original ? QStringLiteral("Original image") : QStringLiteral("Modified image"));
        area->setWidget(image);
        area->setWidgetResizable(false);
        area->setAccessibleName(original ? QStringLiteral("Original") : QStringLiteral("Modified"));
        QLabel* swatches = Picture(this, original ? QStringLiteral("Original palette") : QStringLiteral("Modified palette"));
        column->addWidget(new QLabel(original ? QStringLiteral("Original") : QStringLiteral("Modified"), this));
        column->addWidget(area, 1);
        column->addWidget(swatches);
        sides->addLayout(column);
        (original ? FOriginalArea : FModifiedArea) = area;
        (original ? FOriginalImage : FModifiedImage) = image;
        (original ? FOriginalSwatches : FModifiedSwatches) = swatches;
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(sides, 1);

    connect(FZoom, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { Render(); }); });
    connect(FMarks, &QCheckBox::toggled, this, [this] { Guarded([this] { Render(); }); });
    if (sprite) UseSpritePalettes();
    Render();
}

void TViewerWindow::UseSpritePalettes() {
    const std::string archive = SpritePaletteArchiveFor(FModifiedPath);
    QStringList notes;
    FView = WithSpritePalettes(std::move(FView), [&](int32_t number) {
        TSpritePalette palette;
        try {
            palette = ReadSpritePalette(archive, number);
        } catch (const Exception& e) {
            // Like a record that does not decode: said in the viewer.
            palette.Colours = GreyRamp();
            palette.Note = FormatText("pal%03d cannot be read (%s): shown as a grey ramp", number, e.Message().c_str());
        }
        const QString note = QString::fromLocal8Bit(palette.Note);
        if (!notes.contains(note)) notes << note;
        return palette.Colours;
    });
    FPaletteNote = notes.join(QStringLiteral("; "));
}

void TViewerWindow::ChoosePaletteArchive() {
    TFileDialog dialog;
    MakeArchiveOpenDialog(dialog);
    dialog.Title = QStringLiteral("Bitmaps archive for sprite palettes");
    dialog.FileName = PathText(SpritePaletteArchiveFor(FModifiedPath));
    if (!FDialogs.Execute(dialog)) return;
    PickedPaletteArchive() = PathBytes(dialog.FileName);
    UseSpritePalettes();
    Render();
}

void TViewerWindow::Render() {
    QString summary;
    if (FView.IsNew()) summary += QStringLiteral("A new file: only the modified side is shown.\n");
    else summary += QStringLiteral("Original: %1\n").arg(SideSummary(FView.Original));
    summary += QStringLiteral("Modified: %1").arg(SideSummary(FView.Modified));
    if (!FPaletteNote.isEmpty()) summary += QStringLiteral("\nSprite palette: %1").arg(FPaletteNote);
    if (!FView.IsNew() && FView.DifferentPixels.empty())
        summary += QStringLiteral("\nThe sides differ in size or depth: no pixels are marked.");
    FSummary->setText(summary);

    const QImage original = FView.IsNew() ? QImage() : ImageOf(FView.Original.Image);
    const QImage modified = ImageOf(FView.Modified.Image);
    double factor = Zoom();
    if (factor == 0) {
        const int width = std::max(original.width(), modified.width());
        const int height = std::max(original.height(), modified.height());
        const QSize room = FModifiedArea->maximumViewportSize() - QSize(4, 4);
        factor = std::max(0.05, std::min(static_cast<double>(room.width()) / std::max(width, 1),
                                         static_cast<double>(room.height()) / std::max(height, 1)));
    }
    const std::vector<bool> none;
    const std::vector<bool>& marks = FMarks->isChecked() ? FView.DifferentPixels : none;
    const bool indexed = FView.Modified.Image.BytesPerPixel == 1;
    if (FOriginalImage != nullptr) {
        FOriginalImage->setPixmap(QPixmap::fromImage(ZoomedWithMarks(original, factor, marks)));
        FOriginalImage->adjustSize();
        FOriginalSwatches->setVisible(FView.Original.Image.BytesPerPixel == 1);
        FOriginalSwatches->setPixmap(QPixmap::fromImage(PaletteSwatches(FView.Original.Image.Palette, FView.DifferentPaletteEntries)));
    }
    FModifiedImage->setPixmap(QPixmap::fromImage(ZoomedWithMarks(modified, factor, marks)));
    FModifiedImage->adjustSize();
    FModifiedSwatches->setVisible(indexed);
    FModifiedSwatches->setPixmap(QPixmap::fromImage(PaletteSwatches(FView.Modified.Image.Palette, FView.DifferentPaletteEntries)));
}

void TViewerWindow::ShowPalettes() {
    FSummary->setText(FView.IsNew() ? QStringLiteral("A new file: only the modified side is shown.")
                                    : QStringLiteral("Differing entries are crossed."));
    auto* sides = new QHBoxLayout;
    for (const bool original : {true, false}) {
        if (original && FView.IsNew()) continue;
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(original ? QStringLiteral("Original") : QStringLiteral("Modified"), this));
        QLabel* swatches = Picture(this, original ? QStringLiteral("Original palette") : QStringLiteral("Modified palette"));
        swatches->setPixmap(QPixmap::fromImage(
            PaletteSwatches(original ? FView.Original.Palette : FView.Modified.Palette, FView.DifferentPaletteEntries)));
        column->addWidget(swatches);
        column->addStretch();
        sides->addLayout(column);
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(sides, 1);
}

void TViewerWindow::ShowText() {
    QString text;
    for (const TTextDiffLine& line : FView.Lines) {
        const char* mark = line.Change == TTextDiffLine::TChange::Same ? "  " : line.Change == TTextDiffLine::TChange::Removed ? "- " : "+ ";
        text += QString::fromLatin1(mark) + QString::fromLatin1(line.Text.data(), static_cast<qsizetype>(line.Text.size())) + QLatin1Char('\n');
    }
    FSummary->setText(FView.IsNew() ? QStringLiteral("A new file: only the modified side is shown.\nModified: %1").arg(SideSummary(FView.Modified))
                                    : QStringLiteral("Lines of the original marked -, of the modified +.\nOriginal: %1\nModified: %2")
                                          .arg(SideSummary(FView.Original), SideSummary(FView.Modified)));
    layout()->addWidget(ReadOnlyText(this, text, QStringLiteral("Line differences")));
}

void TViewerWindow::ShowBinary() {
    const int64_t at = FView.FirstDifference.value_or(0);
    QString summary = FView.IsNew() ? QStringLiteral("A new file: only the modified side is shown.\n")
                                    : QStringLiteral("Original: %1\n").arg(SideSummary(FView.Original));
    summary += QStringLiteral("Modified: %1").arg(SideSummary(FView.Modified));
    if (!FView.IsNew())
        summary += FView.FirstDifference ? QStringLiteral("\nFirst difference at offset %1 (0x%2), marked >.").arg(at).arg(at, 0, 16)
                                         : QStringLiteral("\nThe contents are the same.");
    FSummary->setText(summary);
    auto* sides = new QHBoxLayout;
    if (!FView.IsNew()) sides->addWidget(ReadOnlyText(this, HexRows(FView.Original.Content, at), QStringLiteral("Original bytes")));
    sides->addWidget(ReadOnlyText(this, HexRows(FView.Modified.Content, at), QStringLiteral("Modified bytes")));
    static_cast<QVBoxLayout*>(layout())->addLayout(sides, 1);
}

void TViewerWindow::ShowFailure() {
    QString text;
    if (FView.Original.Present && !FView.Original.Failure.empty())
        text += QStringLiteral("The original cannot be shown: %1\n").arg(QString::fromLocal8Bit(FView.Original.Failure));
    if (!FView.Modified.Failure.empty())
        text += QStringLiteral("The modified file cannot be shown: %1").arg(QString::fromLocal8Bit(FView.Modified.Failure));
    FSummary->setText(text.trimmed());
    static_cast<QVBoxLayout*>(layout())->addStretch();
}

void TViewerWindow::StepZoom(int step) {
    if (FZoom == nullptr) return;
    FZoom->setCurrentIndex(std::clamp(FZoom->currentIndex() + step, 0, FZoom->count() - 1));
}

void TViewerWindow::keyPressEvent(QKeyEvent* event) {
    bool handled = true;
    Guarded([&] {
        if (event->key() == Qt::Key_Escape)
            close();
        else if (event->matches(QKeySequence::ZoomIn) || (event->modifiers() & Qt::ControlModifier && event->key() == Qt::Key_Equal))
            StepZoom(1);
        else if (event->matches(QKeySequence::ZoomOut))
            StepZoom(-1);
        else if (event->modifiers() & Qt::ControlModifier && event->key() == Qt::Key_0 && FZoom != nullptr)
            FZoom->setCurrentIndex(0);
        else
            handled = false;
    });
    if (!handled) QWidget::keyPressEvent(event);
}

void TViewerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (FModifiedImage != nullptr && Zoom() == 0) Guarded([this] { Render(); });
}

}  // namespace vantelm
