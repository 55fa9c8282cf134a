// The viewers deltascan opens on listed files.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "deltascan/ViewerWindow.h"
#include "display/DifferenceBar.h"
#include "display/HexView.h"
#include "display/ImageView.h"
#include "display/TableView.h"
#include "display/TextView.h"
#include "tests/deltascan/WindowKit.h"
#include "tests/kit/Accessible.h"
#include "tests/kit/Bytes.h"
#include "viewing/SpritePalette.h"

namespace vantelm::test {
namespace {

// Records the files the viewer asked the desktop to open.
class FakeOpener : public TUrlOpener {
public:
    bool Open(const QUrl& url) override {
        // A URL that is not a local file is recorded as an empty string. The true returned below
        // tells the viewer that the desktop took the file.
        Opened.push_back(url.toLocalFile());
        return true;
    }
    std::vector<QString> Opened;
};

// A closed viewer stays a child of the form until its deferred deletion has run, so call Settle
// before counting what is left.
QList<TViewerWindow*> Viewers(QWidget& form) { return form.findChildren<TViewerWindow*>(); }

// The label is found by its accessible name. With no such label the text is empty, so a test's
// check on it fails instead of dereferencing null.
QString Summary(TViewerWindow& viewer) {
    for (QLabel* label : viewer.findChildren<QLabel*>())
        if (label->accessibleName() == "About the file") return label->text();
    return {};
}

// Takes the first combo box found in the viewer, so another one placed before the zoom box would
// break every zoom check.
QString ZoomText(TViewerWindow& viewer) {
    auto* zoom = viewer.findChild<QComboBox*>();
    return zoom == nullptr ? QString() : zoom->currentText();
}

// The tests do not return to an event loop, so objects queued for deletion would outlive their
// closing. The null receiver delivers the pending deletions of all objects, and no other kind of
// event.
void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Viewers opened straight from two archives, as the main window opens them.
class ViewerTest : public WindowTest {
protected:
    TViewerWindow& View(const std::string& name) { return View(name, original, modified); }
    TViewerWindow& View(const std::string& name, const std::string& from, const std::string& to) {
        // The form is made only once per test: a second Open would replace it and destroy the
        // viewers already opened on it, leaving a test's earlier references dangling.
        if (!form) Open();
        TViewerWindow& viewer = *OpenViewer({dialogs, palettes, opener}, name, -1, from, to, form.get());
        // Whatever the record shows, every control says what it is.
        EXPECT_EQ(UnnamedControls(viewer), std::vector<std::string>()) << name;
        // The form is the viewer's parent, so the reference holds only until the viewer is closed
        // and deleted or the form goes.
        return viewer;
    }

    TSpritePaletteChoice palettes;
    FakeOpener opener;
};

// Shown and active, as the window's shortcuts need.
void Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    // A failed ASSERT leaves only this helper, so the calling test goes on with an inactive
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

template <class T>
T& Find(QWidget& viewer, const QString& accessibleName) {
    // The two sides of a viewer use the same widget class, and the accessible name tells them
    // apart. A miss throws because a reference cannot be null; GoogleTest reports the exception as
    // a failure of that test.
    for (T* child : viewer.findChildren<T*>())
        if (child->accessibleName() == accessibleName) return *child;
    throw std::runtime_error("no " + accessibleName.toStdString());
}

TEST_F(WindowTest, EnterOrDoubleClickOpensIndependentViewersThatCloseWithTheWindow) {
    WritePair();
    Open();
    TypePaths();
    Click("Button1");
    ASSERT_EQ(Entries(), (QStringList{"b", "c", "d"}));
    form->show();  // a double click needs the list laid out

    List().setCurrentRow(0);
    QTest::keyClick(&List(), Qt::Key_Return);
    ASSERT_EQ(Viewers(*form).size(), 1);
    // The rectangle is in viewport coordinates, so the mouse events below go to the viewport and
    // not to the list itself. Row 2 is d, the record only the modified side has.
    const QRect d = List().visualItemRect(List().item(2));
    // QTest's double click sends no press before it, which a view wants.
    QTest::mousePress(List().viewport(), Qt::LeftButton, Qt::NoModifier, d.center());
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, Qt::NoModifier, d.center());
    ASSERT_EQ(Viewers(*form).size(), 2);
    // Children come in the order they were added: first b's viewer, opened with Enter, then d's,
    // opened by the double click.
    TViewerWindow& changed = *Viewers(*form)[0];
    TViewerWindow& added = *Viewers(*form)[1];
    EXPECT_EQ(changed.windowTitle(), "b - Vantelm");
    EXPECT_TRUE(Summary(changed).contains("First difference at offset")) << Summary(changed).toStdString();
    EXPECT_EQ(changed.findChildren<THexView*>().size(), 2) << "both sides' bytes";
    EXPECT_EQ(added.windowTitle(), "d - Vantelm");
    EXPECT_TRUE(Summary(added).startsWith("A new file: only the modified side is shown."));
    // The bytes of d may open as hex or as text. The sum accepts either but demands a single view,
    // since there is no original side.
    EXPECT_EQ(added.findChildren<THexView*>().size() + added.findChildren<TTextView*>().size(), 1) << "one side";

    // Independent of the list, and of the files once open.
    List().clear();
    std::remove(modified.c_str());
    EXPECT_EQ(Viewers(*form).size(), 2);

    // Escape goes to d's viewer only. Settle then has to run before the count, and the one left
    // must be b's, still open.
    QTest::keyClick(&added, Qt::Key_Escape);
    Settle();
    ASSERT_EQ(Viewers(*form).size(), 1);
    EXPECT_TRUE(Viewers(*form)[0]->isVisible());

    // Closing hides the form but does not destroy it, as the fixture's pointer still owns it. That
    // is why its children can still be asked for afterwards.
    form->close();
    Settle();
    EXPECT_TRUE(Viewers(*form).isEmpty());
    EXPECT_TRUE(errors.empty());
}

// A 2 x 1 bitmap record named "pic" (tests/kit/Archives.h).
Bytes Bitmap(const Bytes& pixels, uint8_t red, int32_t unpacked = 0) {
    // The red value belongs to palette entry 1. An unpacked size of 0 goes with pixels stored as
    // they are, another value with compressed ones.
    return BitmapRecordOfPixels("pic", 2, 1, pixels, red, unpacked);
}

TEST_F(ViewerTest, ImageViewerZoomsByKeyAndMarksPixelsAndABrokenRecordSaysWhy) {
    const Bytes packed = Compress({1, 1});
    // Both pixels of "pic" change colour, for different reasons. Pixel 0 keeps index 1 while that
    // entry goes from (10, 0, 0) to (11, 0, 0); pixel 1 goes from index 0, black, to index 1.
    WriteFileBytes(original, NewLod("QVVI", "bitmaps", {{"pic", Bitmap({1, 0}, 10)}, {"bad", Bitmap({0, 0}, 0)}}));
    // "bad" claims one byte more than its packed pixels unpack to.
    WriteFileBytes(modified, NewLod("QVVI", "bitmaps", {{"pic", Bitmap({1, 1}, 11)}, {"bad", Bitmap(packed, 0, 3)}}));
    Open();
    TypePaths();

    TViewerWindow& pic = View("pic");
    Activate(pic);
    // The focus starts in the zoom box, which must not swallow the keys.
    auto* zoom = pic.findChild<QComboBox*>();
    ASSERT_EQ(QApplication::focusWidget(), zoom);
    // The interface is asked again after each key press below, which shows that the spoken text
    // follows the zoom and is not fixed at opening.
    QAccessibleInterface* said = QAccessible::queryAccessibleInterface(zoom);
    EXPECT_EQ(said->text(QAccessible::Name), "Zoom");
    EXPECT_EQ(said->text(QAccessible::Value), "1x");
    // AT-SPI passes on no value of a combo box: the description carries the zoom.
    EXPECT_EQ(said->text(QAccessible::Description), "Zoom 1x");
    // The rows build on each other, starting from 1x, so their order matters. The second
    // Ctrl+equal finds the zoom already at Fit and must leave it there, and Ctrl+minus then steps
    // back to 4x.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* zoom;
    } presses[] = {
        {Qt::Key_Plus, Qt::ControlModifier, "2x"},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "4x"},  // Ctrl+plus on a US keyboard
        {Qt::Key_Equal, Qt::ControlModifier, "Fit"},
        {Qt::Key_Equal, Qt::ControlModifier, "Fit"},
        {Qt::Key_Minus, Qt::ControlModifier, "4x"},
        {Qt::Key_0, Qt::ControlModifier, "1x"},
    };
    for (const auto& press : presses) {
        // The key goes to whatever has the focus, as a user's would, so a combo box that consumed
        // it would make the check fail.
        QTest::keyClick(QApplication::focusWidget(), press.key, press.modifiers);
        EXPECT_EQ(ZoomText(pic), press.zoom) << QKeySequence(press.key | press.modifiers).toString().toStdString();
        EXPECT_EQ(said->text(QAccessible::Description), QStringLiteral("Zoom ") + press.zoom);
    }
    // The shortcuts must change the zoom without moving the focus.
    EXPECT_EQ(QApplication::focusWidget(), zoom);

    auto* marks = pic.findChild<QCheckBox*>();
    ASSERT_NE(marks, nullptr);
    EXPECT_TRUE(marks->isEnabled());
    marks->setChecked(true);
    // The last key press left the zoom at 1x, so at a screen scaling of 1 the grab has one pixel
    // for each image pixel. Unmarked, both would be (11, 0, 0) on this side.
    const QImage shown = Find<TImageView>(pic, "Modified").Canvas().grab().toImage();
    ASSERT_EQ(shown.size(), QSize(2, 1));
    EXPECT_NE(shown.pixel(0, 0), qRgb(11, 0, 0)) << "marked: the colour of index 1 changed";
    EXPECT_NE(shown.pixel(1, 0), qRgb(11, 0, 0)) << "marked: another index";
    EXPECT_TRUE(Summary(pic).contains("bitmap, 2 x 1, 1 level")) << Summary(pic).toStdString();

    // The reason, and the stored bytes of both sides with their differences.
    TViewerWindow& bad = View("bad");
    EXPECT_TRUE(Summary(bad).startsWith("The modified file cannot be shown: ")) << Summary(bad).toStdString();
    THexView& stored = Find<THexView>(bad, "Modified bytes");
    EXPECT_TRUE(stored.accessibleDescription().startsWith("Does not decode: "))
        << stored.accessibleDescription().toStdString();
    // The view must cover the whole stored record, not just its pixels. The fixed parts come to
    // 816 bytes; with 10 packed bytes, for example, that is 826 bytes, and (826 + 15) / 16 rounds
    // up to 52 rows.
    const size_t storedSize = 16 + 32 + packed.size() + 768;  // name, header, pixels, palette
    EXPECT_EQ(stored.RowCount(), static_cast<int64_t>((storedSize + 15) / 16));
    EXPECT_TRUE(errors.empty()) << "shown in the viewer, not in an error box";
}

TEST_F(ViewerTest, MarksFollowColoursAndTheirTooltipSaysWhenOnlyThePaletteOrderChanged) {
    // Entries 0 and 2 are both black: pixel 1 keeps its colour under another index.
    WriteFileBytes(original, NewLod("QVVI", "bitmaps", {{"pic", Bitmap({1, 0}, 10)}, {"two", Bitmap({1, 0}, 10)}}));
    // In "pic" only pixel 1 differs, index 0 against 2, and both are black. In "two" pixel 0 goes
    // from (10, 0, 0) to black, a real change, while pixel 1 again only swaps one black for the
    // other. Each tooltip below counts these two kinds apart.
    WriteFileBytes(modified, NewLod("QVVI", "bitmaps", {{"pic", Bitmap({1, 2}, 10)}, {"two", Bitmap({0, 2}, 10)}}));
    TViewerWindow& reordered = View("pic");
    auto* marks = reordered.findChild<QCheckBox*>();
    ASSERT_NE(marks, nullptr);
    EXPECT_FALSE(marks->isEnabled()) << "no pixel to mark";
    EXPECT_EQ(marks->toolTip(),
              "No pixel changed colour: only the palette's order changed (1 pixel under another index)");
    TViewerWindow& changed = View("two");
    marks = changed.findChild<QCheckBox*>();
    EXPECT_TRUE(marks->isEnabled());
    EXPECT_EQ(marks->toolTip(),
              "Outline the 1 pixel whose colour differs; 1 pixel kept the same colour under another palette index");
}

// A 1 x 1 sprite of index 1 drawn with palette 1.
Bytes Sprite() {
    ByteBuilder sprite;
    sprite.Name("s", 16).U16(1).U16(1).I32(1).U16(0).U16(1).U32(1);
    sprite.U16(0).U16(0).U32(0);
    return sprite.Raw(Compress({1})).Build();
}

TEST_F(ViewerTest, SpriteViewerSaysWhichPaletteItDrawsWith) {
    // The original has no records, so "s" exists on the modified side alone.
    WriteFileBytes(original, NewLod("QVVI", "sprites", {}));
    WriteFileBytes(modified, NewLod("QVVI", "sprites", {{"s", Sprite()}}));
    // The one bitmaps archive beside them; pal001's entry 1 is (9, 0, 0).
    const Bytes palette = ByteBuilder().Name("pal001", 16).Zeros(32).Zeros(3).U8(9).Zeros(764).Build();
    // Written before the viewer opens, since the summary checked next already names the archive
    // the palette came from.
    WriteFileBytes(dir / "bitmaps.lod", NewLod("QVVI", "bitmaps", {{"pal001", palette}}));

    TViewerWindow& sprite = View("s");
    EXPECT_TRUE(Summary(sprite).contains("Sprite palette: pal001 from bitmaps.lod")) << Summary(sprite).toStdString();
    // The transparent pixels as a checkerboard, on request.
    auto* transparency = sprite.findChild<QCheckBox*>("TransparencyBox");
    ASSERT_NE(transparency, nullptr);
    EXPECT_TRUE(transparency->isChecked());

    // A picked archive that cannot be read: a grey ramp, and why.
    dialogs.Answer = [this](TFileDialog& dialog) {
        dialog.FileName = QString::fromStdString(dir / "missing.lod");
        return true;
    };
    // Every button is clicked, so the test need not know which of them opens the dialog.
    for (QPushButton* button : sprite.findChildren<QPushButton*>()) button->click();
    EXPECT_TRUE(Summary(sprite).contains("pal001 cannot be read")) << Summary(sprite).toStdString();
    // The failed pick is told in the summary and must not raise an error box as well.
    EXPECT_TRUE(errors.empty());
}

TEST_F(ViewerTest, ImagesAreDrawnPixelForPixelAtAnyScreenScalingWithMarksThatShowOnMagenta) {
    // Index 1 is magenta, the games' transparent colour, on both sides;
    // the modified side turns pixel 1 magenta.
    const auto bitmap = [](const Bytes& pixels) {
        // The header fields after the name add up to 32 bytes, and the palette to 3 + 3 + 762 =
        // 768. Entry 1 is (255, 0, 255) and the others are black.
        return ByteBuilder()
            .Name("pic", 16)
            .I32(2)
            .I32(2)
            .U16(2)
            .U16(1)
            .Zeros(12)
            .I32(0)
            .I32(0)
            .Raw(pixels)
            .Zeros(3)
            .U8(255)
            .U8(0)
            .U8(255)
            .Zeros(762)
            .Build();
    };
    WriteFileBytes(original, NewLod("QVVI", "bitmaps", {{"pic", bitmap({1, 0})}}));
    WriteFileBytes(modified, NewLod("QVVI", "bitmaps", {{"pic", bitmap({1, 1})}}));
    TViewerWindow& pic = View("pic");
    // CTest runs this test at the screen scalings 1 and 2 (QT_SCALE_FACTOR).
    const auto grab = [&](const char* side) { return Find<TImageView>(pic, side).Canvas().grab().toImage(); };
    // The cast loses nothing at the whole scalings 1 and 2; a fractional scaling would make the
    // sizes computed from it wrong.
    const int ratio = static_cast<int>(pic.devicePixelRatio());
    const QRgb magenta = qRgb(255, 0, 255);
    for (const int zoomIndex : {0, 1}) {  // 1x and 2x
        pic.findChild<QComboBox*>()->setCurrentIndex(zoomIndex);
        // Index plus one equals the zoom factor for the first two entries only: at ratio 2 and
        // index 1 a cell is 4 device pixels wide. Index 2 is 4x, so the later loop measures the
        // cell instead.
        const int cell = ratio * (zoomIndex + 1);  // device pixels an image pixel takes
        // The original's magenta pixel beside a black one: no blend between them.
        const QImage drawn = grab("Original");
        ASSERT_EQ(drawn.size(), QSize(2 * cell, cell));
        // Each device pixel is compared exactly, left cell magenta and right cell black, so smooth
        // scaling would show up as a mixed colour at the border.
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < 2 * cell; ++x)
                ASSERT_EQ(drawn.pixel(x, y), x < cell ? magenta : qRgb(0, 0, 0)) << "at " << x << ", " << y;
    }

    pic.findChild<QCheckBox*>()->setChecked(true);
    for (const int zoomIndex : {0, 2}) {  // a checker at 1x, an outline at 4x (and 2x at ratio 2)
        pic.findChild<QComboBox*>()->setCurrentIndex(zoomIndex);
        const QImage drawn = grab("Modified");
        // The image is one pixel high, so the height of the grab is the size of a cell.
        const int cell = drawn.height();
        bool black = false, white = false;
        for (int y = 0; y < cell; ++y)
            for (int x = cell; x < 2 * cell; ++x) {
                // Only the right cell is searched, the pixel that changed from black to magenta.
                // At 1x and ratio 1 it is a single device pixel, so exactly one of the two flags
                // may be set; any larger cell must show both colours.
                black |= drawn.pixel(x, y) == qRgb(0, 0, 0);
                white |= drawn.pixel(x, y) == qRgb(255, 255, 255);
            }
        // A lone screen pixel is black or white, whichever is further from its colour.
        EXPECT_TRUE(cell == 1 ? black != white : black && white) << "zoom index " << zoomIndex;
        EXPECT_EQ(drawn.pixel(0, 0), magenta) << "the unchanged pixel is not marked";
        // A cell of 2 is all border and has no inside to look at. With a cell of 4 the pixel read
        // is (6, 2), inside an outline one pixel wide.
        if (cell >= 3) {
            EXPECT_EQ(drawn.pixel(cell + cell / 2, cell / 2), magenta) << "inside the outline";
        }
    }
}

// A data record of the given content in a records LOD.
Bytes DataRecord(const Bytes& content) {
    // The content follows 48 bytes of name and header. The name in the record is the same for
    // every caller; the tests look records up by the entry name they pass to NewLod.
    return ByteBuilder()
        .Name("x", 16)
        .Zeros(4)
        .I32(static_cast<int32_t>(content.size()))
        .Zeros(24)
        .Raw(content)
        .Build();
}

TEST_F(ViewerTest, HexViewStepsThroughEveryDifferenceOfTheWholeRecord) {
    Bytes before = PatternBytes(65536, 3);
    before[0] = 0;  // binary, not text
    Bytes after = before;
    // XOR with 0xFF changes a byte whatever its value. Offsets 5 and 6 touch and count as one
    // difference, so there are three stops: 5, 40000 and 65535, the very last byte.
    for (const size_t at : {5, 6, 40000, 65535}) after[at] ^= 0xFF;
    WriteFileBytes(original, NewLod("QVVI", "bitmaps", {{"x.bin", DataRecord(before)}}));
    WriteFileBytes(modified, NewLod("QVVI", "bitmaps", {{"x.bin", DataRecord(after)}, {"new.bin", DataRecord(after)}}));
    TViewerWindow& viewer = View("x.bin");
    Activate(viewer);
    THexView& left = Find<THexView>(viewer, "Original bytes");
    THexView& right = Find<THexView>(viewer, "Modified bytes");
    const auto bar = viewer.findChild<TDifferenceBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Current(), 0u) << "opens at the first difference";
    // True when the offset lies at or after the left side's top row and before the end of the
    // right side's last whole row. The division drops a row that is only partly visible.
    const auto inView = [&](int64_t at) {
        return left.TopOffset() <= at &&
               at < right.TopOffset() + 16 * (right.viewport()->height() / right.fontMetrics().height());
    };
    EXPECT_TRUE(inView(5));
    // Each step starts where the one before it ended. The third F7 is pressed at the last
    // difference and must stay there instead of wrapping round to the first.
    for (const auto& [key, modifiers, index, at] :
         {std::tuple{Qt::Key_F7, Qt::NoModifier, 1, 40000}, std::tuple{Qt::Key_F7, Qt::NoModifier, 2, 65535},
          std::tuple{Qt::Key_F7, Qt::NoModifier, 2, 65535}, std::tuple{Qt::Key_F7, Qt::ShiftModifier, 1, 40000},
          std::tuple{Qt::Key_F7, Qt::ShiftModifier, 0, 5}}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        EXPECT_EQ(bar->Current(), static_cast<size_t>(index));
        EXPECT_TRUE(inView(at)) << at << " with the top at " << left.TopOffset();
        EXPECT_EQ(left.TopOffset(), right.TopOffset()) << "the sides scroll together";
    }

    // A new record of 64 KB: every row can be reached.
    TViewerWindow& added = View("new.bin");
    Activate(added);
    THexView& only = Find<THexView>(added, "Modified bytes");
    only.setFocus();
    QTest::keyClick(&only, Qt::Key_End, Qt::ControlModifier);
    // 65536 bytes at 16 a row give 4096 rows. The record's 48 header bytes would add three more,
    // so this also shows that only the content is listed.
    EXPECT_EQ(only.RowCount(), 4096);
    // The top row plus the whole rows in view must end exactly at the last row, so the scroll
    // range neither stops short nor runs past the end.
    EXPECT_EQ(only.TopOffset() / 16 + only.viewport()->height() / only.fontMetrics().height(), 4096);
}

TEST_F(ViewerTest, TextDiffOpensAtItsFirstChange) {
    std::string before;
    for (int i = 0; i < 300; ++i) before += "line " + std::to_string(i) + "\r\n";
    std::string after = before;
    after.replace(after.find("line 200"), 8, "LINE 200");
    WriteFileBytes(original, NewLod("QVVI", "bitmaps", {{"t.txt", DataRecord(TextBytes(before))}}));
    WriteFileBytes(modified, NewLod("QVVI", "bitmaps", {{"t.txt", DataRecord(TextBytes(after))}}));
    TViewerWindow& viewer = View("t.txt");
    Activate(viewer);
    auto* text = viewer.findChild<TTextView*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->CurrentLine(), 200u) << "the removed line 200";
    EXPECT_TRUE(text->viewport()->rect().contains(text->cursorRect())) << "and it is in view";
    // Blocks count from 0 like the generated lines, so the removed line is block 200 and its
    // replacement follows as block 201. A heading block above the text would shift both.
    EXPECT_EQ(text->document()->findBlockByNumber(200).blockFormat().background().color(), QColor(255, 215, 215));
    EXPECT_EQ(text->document()->findBlockByNumber(201).blockFormat().background().color(), QColor(210, 245, 210));
}

TEST_F(ViewerTest, ATableMarksItsChangedCellsAndF7StepsThroughThem) {
    const std::string before = "Item\tCost\tWeight\r\nSword\t10\t5\r\nAxe\t7\t9\r\nBow\t3\t1\r\n";
    // Two cells differ: Axe's cost, 7 to 8, and Bow's weight, 1 to 2. Sword's row stays equal as
    // the unmarked case.
    const std::string after = "Item\tCost\tWeight\r\nSword\t10\t5\r\nAxe\t8\t9\r\nBow\t3\t2\r\n";
    WriteFileBytes(original, NewLod("QVVI", "bitmaps", {{"items.txt", DataRecord(TextBytes(before))}}));
    WriteFileBytes(modified, NewLod("QVVI", "bitmaps", {{"items.txt", DataRecord(TextBytes(after))}}));
    TViewerWindow& viewer = View("items.txt");
    Activate(viewer);
    auto* grid = viewer.findChild<TTableView*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible()) << "a table opens as a grid";
    const QAbstractItemModel& cells = *grid->model();
    EXPECT_EQ(cells.headerData(1, Qt::Horizontal).toString(), "Cost") << "the first row heads the columns";
    // The heading row is not counted, so Sword is row 0, Axe row 1 and Bow row 2.
    ASSERT_EQ(cells.rowCount(), 3);
    // A cell without a background yields an empty variant, which converts to an invalid colour;
    // the checks below use that to tell unmarked cells.
    const auto background = [&](int row, int column) {
        return cells.index(row, column).data(Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(background(1, 1), TTableView::kChangedCell) << "Axe's cost";
    EXPECT_FALSE(background(1, 0).isValid()) << "not the row's other cells";
    EXPECT_FALSE(background(0, 1).isValid());
    EXPECT_EQ(cells.index(1, 1).data(Qt::ToolTipRole).toString(), "Changed; was \"7\"");
    EXPECT_EQ(grid->currentIndex(), cells.index(1, 1)) << "opens at the first changed cell";
    const auto bar = viewer.findChild<TDifferenceBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    EXPECT_EQ(grid->currentIndex(), cells.index(2, 2)) << "Bow's weight";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(grid->currentIndex(), cells.index(1, 1));

    auto* toggle = viewer.findChild<QCheckBox*>("TableToggle");
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->accessibleName().isEmpty());
    EXPECT_FALSE(toggle->toolTip().isEmpty());
    toggle->setChecked(false);
    auto* text = viewer.findChild<TTextView*>();
    EXPECT_TRUE(text->isVisible() && !grid->isVisible()) << "back to the lines";
    // The lines open where the grid stood: Shift+F7 had gone back to Axe's cost. The text is that
    // row's modified version, with the mark of an added line before it.
    EXPECT_EQ(text->textCursor().block().text(), "+ Axe\t8\t9") << "on the changed row's added line";
}

TEST_F(ViewerTest, ASoundSaysWhatItIsAndPlaysFromATemporaryFileThatGoesWithTheViewer) {
    // These locals hide the fixture's paths of the same names, so both are passed to View
    // explicitly; the one-argument form would use the .lod paths.
    const std::string original = dir / "original.snd";
    const std::string modified = dir / "modified.snd";
    WriteFileBytes(original, Snd({{"boom", Wave(22050, 1)}}, true));
    const Bytes louder = Wave(44100, 2);
    WriteFileBytes(modified, Snd({{"boom", louder}}, true));
    TViewerWindow* viewer = &View("boom", original, modified);
    EXPECT_TRUE(Summary(*viewer).contains("Original: sound, 1.00 s, PCM, 22050 Hz, 8-bit, mono"))
        << Summary(*viewer).toStdString();
    EXPECT_TRUE(Summary(*viewer).contains("Modified: sound, 2.00 s, PCM")) << Summary(*viewer).toStdString();

    // The button's text includes the ampersand that marks its shortcut letter, so it has to be
    // part of the comparison.
    for (QPushButton* button : viewer->findChildren<QPushButton*>())
        if (button->text() == "Play &modified") button->click();
    // Stops the test when nothing was opened, as front() on an empty vector is undefined.
    ASSERT_EQ(opener.Opened.size(), 1u);
    const QString played = opener.Opened.front();
    EXPECT_TRUE(played.endsWith(".wav"));
    // The opened file must hold the modified side's sound byte for byte, not the original's.
    EXPECT_EQ(ReadFileBytes(played.toStdString()), louder);

    viewer->close();
    // The temporary file goes when the viewer is destroyed, not merely closed, so the deferred
    // deletion has to run before the check.
    Settle();
    EXPECT_FALSE(QFileInfo::exists(played));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace vantelm::test
