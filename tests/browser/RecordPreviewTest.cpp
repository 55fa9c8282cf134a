// What the preview shows of sprites, palettes and maps: the transparent
// colour, each swatch's colour, and a map's unpacked bytes.
#include <QCheckBox>
#include <QTest>

#include "archive/kinds/OpenByExtension.h"
#include "browser/EntryPreview.h"
#include "display/HexView.h"
#include "display/ImageView.h"
#include "display/PaletteView.h"
#include "display/TableView.h"
#include "display/TextView.h"
#include "display/ViewerImages.h"
#include "tests/browser/BrowserKit.h"
#include "tests/kit/BmpBuilder.h"

namespace vantelm::test {
namespace {

// Writes small archives into the test's own folder, opens them in the window, selects the first
// row and reads what the preview's widgets then hold. A file has to be on disk before Open, and a
// row selected before the widgets are looked up by object name. The checks read grabbed pixels,
// model cells and widget texts. The checkerboard test needs no window: it calls the drawing
// helpers directly.
class RecordPreviewTest : public BrowserTest {};

TEST_F(RecordPreviewTest, ASpritesTransparentPixelsShowAsACheckerboardThatCanBeTurnedOff) {
    const std::string path = dir / "sprites.lod";
    WriteFileBytes(path, NewLod("QVVI", "sprites", {}));
    const std::string bmp = dir / "imp.bmp";
    // One opaque pixel at (1, 0) of a 2 x 2 sprite; index 0 is transparent.
    WriteFileBytes(bmp, BmpBuilder(2, 2, 8).Palette({0x00ffff, 0xff0000}).TopDown().Pixels({0, 1, 0, 0}).Build());
    OpenByExtension(path, TKtVariant::Adder)->AddFromFile(bmp, 1);
    Open(path);
    SelectRows({0});
    auto* view = window->Preview().findChild<TImageView*>("ImageView");
    ASSERT_NE(view, nullptr);
    auto* toggle = window->Preview().findChild<QCheckBox*>("TransparencyBox");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isChecked());
    // At actual size (0, 0) and (1, 1) are two different sprite pixels, both of index 0, and both
    // lie in the first, white checker square.
    window->ZoomActual();
    // Grabs the canvas anew at each call, so a check made after the toggle sees the new drawing.
    const auto shown = [&] { return view->Canvas().grab().toImage(); };
    EXPECT_EQ(QColor(shown().pixel(0, 0)), QColor(255, 255, 255)) << "a checker square, not entry 0's colour";
    EXPECT_EQ(QColor(shown().pixel(1, 1)), QColor(255, 255, 255));
    toggle->setChecked(false);
    EXPECT_EQ(QColor(shown().pixel(0, 0)), QColor(shown().pixel(1, 1))) << "entry 0's colour, whatever it is";
    // The choice holds for the next sprite.
    SelectRows({0});
    EXPECT_FALSE(window->Preview().findChild<QCheckBox*>("TransparencyBox")->isChecked());
    EXPECT_TRUE(errors.empty());
}

TEST_F(RecordPreviewTest, ATabSeparatedTextShowsAsAGridThatCanTurnBackToText) {
    const std::string path = dir / "tables.lod";
    const std::string table = "Item\tCost\r\nSword\t10\r\nLongbow of the north\t3\r\n";
    WriteFileBytes(path, NewLod("QVVI", "bitmaps", {{"items.txt", Bytes(table.begin(), table.end())}}));
    Open(path);
    SelectRows({0});
    TEntryPreview& preview = window->Preview();
    auto* grid = preview.findChild<TTableView*>("TableView");
    ASSERT_NE(grid, nullptr);
    auto* text = preview.findChild<TTextView*>("TextView");
    // isVisibleTo asks whether the widget would show if the preview did, so the window need not be
    // on screen.
    EXPECT_TRUE(grid->isVisibleTo(&preview) && !text->isVisibleTo(&preview));
    const QAbstractItemModel& cells = *grid->model();
    EXPECT_EQ(cells.headerData(0, Qt::Horizontal).toString(), "Item");
    // Three lines less the header leave two rows; the closing line break adds no empty third.
    ASSERT_EQ(cells.rowCount(), 2) << "the header row is not repeated";
    EXPECT_EQ(cells.index(1, 0).data().toString(), "Longbow of the north");
    EXPECT_FALSE(grid->wordWrap());
    EXPECT_GE(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance("Longbow of the north")) << "not cut";
    EXPECT_FALSE(cells.index(0, 0).data(Qt::BackgroundRole).isValid()) << "nothing marked";

    auto* toggle = preview.findChild<QCheckBox*>("TableToggle");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->accessibleName(), "Show as table");
    EXPECT_FALSE(toggle->toolTip().isEmpty());
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_TRUE(text->isVisibleTo(&preview) && !grid->isVisibleTo(&preview));
    EXPECT_EQ(text->toPlainText().split('\n').value(1).trimmed(), "Sword\t10");
    // The choice holds for the next table.
    SelectRows({0});
    EXPECT_FALSE(preview.findChild<QCheckBox*>("TableToggle")->isChecked());
    EXPECT_TRUE(errors.empty());
}

TEST(CheckerboardTest, TransparentPixelsTakeGreyAndWhiteSquaresFixedToTheZoomedImage) {
    // Red throughout, the transparent pixel included: white or grey can then come only from the
    // checkerboard.
    QImage image(2, 1, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    const std::vector<bool> transparent{true, false};
    // At 16 device pixels an image pixel, the transparent one holds 2 x 2 squares.
    const QImage area = ZoomedArea(image, 16, QRect(0, 0, 32, 16), {}, transparent);
    EXPECT_EQ(area.pixel(0, 0), qRgb(255, 255, 255));
    // Squares alternate by the sum of their column and row: 1 + 0 is odd and grey, 1 + 1 below is
    // even and white.
    EXPECT_EQ(area.pixel(kCheckerSquare, 0), qRgb(204, 204, 204));
    EXPECT_EQ(area.pixel(kCheckerSquare, kCheckerSquare), qRgb(255, 255, 255));
    EXPECT_EQ(area.pixel(16, 0), qRgb(255, 0, 0)) << "an opaque pixel keeps its colour";
    TKtDecodedImage sprite;
    sprite.Pixels = {0, 3, 0};
    // One flag for each pixel, set where the index is 0. For an image without transparency the
    // result is empty, not a row of false flags.
    EXPECT_EQ(TransparentPixels(sprite, true), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(TransparentPixels(sprite, false).empty()) << "a bitmap's index 0 is a colour";
}

TEST_F(RecordPreviewTest, PaletteSwatchesTellTheirIndexAndColour) {
    const std::string path = dir / "bitmaps.lod";
    WriteFileBytes(path, NewLod("QVVI", "bitmaps", {{"pic", BitmapRecord("pic", {1, 0}, 200)}}));
    Open(path);
    SelectRows({0});
    auto* swatches = window->Preview().findChild<TPaletteView*>("ImagePalette");
    ASSERT_NE(swatches, nullptr);
    EXPECT_EQ(swatches->EntryAt(QPoint(1, 1)), 0);
    // The last column of the hinted width still belongs to a swatch, the one of entry 1.
    EXPECT_EQ(swatches->EntryAt(QPoint(swatches->sizeHint().width() - 1, 1)), 1);
    EXPECT_EQ(swatches->EntryAt(QPoint(1, swatches->sizeHint().height() + 20)), -1) << "below the swatches";
    // The 200 given to BitmapRecord is entry 1's red: 12 * 16 + 8, so C8 in hexadecimal.
    EXPECT_EQ(swatches->EntryText(1), "Entry 1: red 200, green 0, blue 0 (#C80000)");
}

TEST_F(RecordPreviewTest, AMapRecordShowsItsUnpackedSizeAndBytes) {
    const std::string path = dir / "maps.lod";
    WriteFileBytes(path, NewLod("QVVI", "maps", {}));
    Bytes map(2000, 0);
    // Only every 13th byte is written, with its index modulo 256 (260 gives 4); the long runs of
    // zeros between make the map pack to less than its 2000 bytes.
    for (size_t i = 0; i < map.size(); i += 13) map[i] = static_cast<uint8_t>(i);
    const std::string file = dir / "room.blv";
    WriteFileBytes(file, map);
    OpenByExtension(path, TKtVariant::Adder)->AddFromFile(file, 0);
    Open(path);
    EXPECT_EQ(window->Filter().index(0, TArchiveModel::Unpacked).data().toLongLong(), 2000);
    EXPECT_LT(window->Filter().index(0, TArchiveModel::Stored).data().toLongLong(), 2000) << "packed";
    SelectRows({0});
    auto* hex = window->Preview().findChild<THexView*>("HexView");
    ASSERT_NE(hex, nullptr);
    // 2000 is a multiple of 16, so there are 125 full rows and no partial one.
    EXPECT_EQ(hex->RowCount(), 2000 / 16) << "the unpacked map file, not the stored record";
    EXPECT_EQ(window->Preview().View().Side.Content, map);
}

}  // namespace
}  // namespace vantelm::test
