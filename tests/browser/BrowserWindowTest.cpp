// The browser's window headless: one test per action, the drag out, the
// watch on the file, and the promise that looking never writes.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/KtLod.h"
#include "archive/kinds/OpenByExtension.h"
#include "browser/EntryPreview.h"
#include "browser/EntryTableView.h"
#include "controls/KtSpinEdit.h"
#include "display/HexView.h"
#include "display/ImageView.h"
#include "display/PaletteView.h"
#include "display/TextView.h"
#include "display/ViewerImages.h"
#include "display/ZoomBox.h"
#include "tests/browser/BrowserKit.h"
#include "tests/kit/Accessible.h"
#include "tests/kit/BmpBuilder.h"
#include "tests/kit/Drops.h"
#include "tests/kit/ForeignHeaders.h"

namespace vantelm::test {
namespace {

namespace fs = std::filesystem;

// Runs the real browser window against small archives written to a temporary folder, and checks
// what the list, the preview, the status line and the disk show afterwards. A window test writes
// its archive, opens it, sets the answers the fakes will give, then acts by a named action, a key,
// a drop or a timer. Listing and Stamp are taken before and after, to show that nothing was
// written. BrowserExtractTest adds a saved game with a shared name, already open, and helpers that
// mark extracted files. Two tests check plain functions with no window, and the last one runs the
// built program as a process of its own.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What tells whether a file was touched. The inode is part of it, so a new file renamed over the
// old one counts as a change even when its bytes are the same.
struct Stamp {
    // The struct keyword is needed: stat is also the name of the function called below.
    struct stat info {};
    explicit Stamp(const std::string& path) { stat(path.c_str(), &info); }
    bool operator==(const Stamp& other) const {
        return info.st_ino == other.info.st_ino && info.st_size == other.info.st_size &&
               info.st_mtim.tv_sec == other.info.st_mtim.tv_sec && info.st_mtim.tv_nsec == other.info.st_mtim.tv_nsec &&
               info.st_ctim.tv_nsec == other.info.st_ctim.tv_nsec;
    }
};

// A bitmaps archive: an image, a text, a wave and a record that does not decode.
class BrowserWindowTest : public BrowserTest {
protected:
    // In the archive's own order the rows are pic 0, readme 1 and bad 2; the tests that select by
    // number after clearing the sort count on it.
    std::string WriteBitmaps() {
        const std::string path = dir / "bitmaps.lod";
        const Bytes bad = BitmapRecord("bad", {0, 0}, 0, 3);  // "packed" pixels that do not unpack
        WriteFileBytes(
            path, NewLod("QVVI", "bitmaps",
                         {{"pic", BitmapRecord("pic", {1, 0}, 10)}, {"readme", Bytes{'h', 'i', '\n'}}, {"bad", bad}}));
        return path;
    }
    QString Status() const { return window->StatusText(); }
};

TEST_F(BrowserWindowTest, OpeningSortingAndPreviewingEveryEntryWritesNothingAndLeavesNothingBeside) {
    const std::string path = WriteBitmaps();
    const Bytes before = ReadFileBytes(path);
    const Stamp stamp(path);
    const std::vector<std::string> folder = Listing(dir.Path());
    Open(path);
    EXPECT_EQ(window->windowTitle(), "bitmaps.lod - Vantelm");
    EXPECT_EQ(Names(), (QStringList{"pic", "readme", "bad"}));
    for (int column = 0; column < TArchiveModel::ColumnCount; ++column)
        window->Table().sortByColumn(column, Qt::DescendingOrder);
    for (int row = 0; row < window->Filter().rowCount(); ++row) {
        SelectRows({row});
        // Each kind of preview names every control it shows.
        EXPECT_EQ(UnnamedControls(*window), std::vector<std::string>()) << row;
    }
    window->Reload();
    // The window is closed before the comparison, so that anything it wrote while closing, or left
    // in the folder, would show as well.
    window.reset();
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_TRUE(Stamp(path) == stamp) << "not even the modification time";
    EXPECT_EQ(Listing(dir.Path()), folder);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BrowserWindowTest, ThePreviewShowsImagesTextAndWhyARecordDoesNotDecode) {
    Open(WriteBitmaps());
    // Column -1 clears the sort and puts the rows back in the archive's order, so that rows 0, 1
    // and 2 are pic, readme and bad.
    window->Table().sortByColumn(-1, Qt::AscendingOrder);
    SelectRows({0});
    TEntryPreview& preview = window->Preview();
    ASSERT_NE(preview.findChild<TImageView*>(), nullptr);
    EXPECT_EQ(preview.findChild<TImageView*>()->ImageSize(), QSize(2, 1));
    // The palette's entries 0 and 1, which the pixels use, not the 254 black ones after them.
    EXPECT_EQ(preview.findChild<TPaletteView*>("ImagePalette")->ShownEntries(), 2);
    SelectRows({1});
    EXPECT_EQ(preview.View().Kind, TRecordViewKind::Text);
    ASSERT_NE(preview.findChild<TTextView*>(), nullptr);
    EXPECT_EQ(preview.findChild<TTextView*>()->toPlainText().trimmed(), "hi") << "no line marked as added";
    SelectRows({2});
    EXPECT_EQ(preview.View().Kind, TRecordViewKind::Undecodable);
    ASSERT_NE(preview.findChild<THexView*>(), nullptr) << "its stored bytes";
    EXPECT_TRUE(errors.empty());
}

// The factors expected are 4, 2, 1 and 0, where 0 stands for Fit. An exact fit counts: 100 x 75
// times 4 is 400 x 300. One pixel more, 101 x 75, would be 404 wide, so it drops to 2, although 3
// (303 x 225) would fit: 3 is not a step. 32 x 32 would fit 9 times over and still stops at 4.
TEST(CrispFactorTest, TheLargestFactorThatFitsOrFit) {
    const struct {
        QSize Image, Room;
        int Factor;
    } cases[] = {
        {{32, 32}, {400, 300}, 4},   {{100, 75}, {400, 300}, 4}, {{101, 75}, {400, 300}, 2},
        {{200, 10}, {400, 300}, 2},  {{201, 10}, {400, 300}, 1}, {{400, 300}, {400, 300}, 1},
        {{401, 300}, {400, 300}, 0}, {{10, 301}, {400, 300}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CrispFactor(c.Image, c.Room), c.Factor) << c.Image.width() << "x" << c.Image.height();
}

TEST(UsedPaletteEntriesTest, UpToTheLastEntryThePixelsUseOrThatIsNotBlack) {
    const auto image = [](std::vector<uint8_t> pixels, std::vector<int> coloured) {
        TKtDecodedImage decoded;
        // The width is read before the pixels are moved away; after the move the vector no longer
        // has its size.
        decoded.Width = static_cast<int32_t>(pixels.size());
        decoded.Height = 1;
        decoded.Pixels = std::move(pixels);
        // A palette entry takes three bytes, and one of them above zero is enough to make the
        // entry not black.
        for (const int entry : coloured) decoded.Palette[static_cast<size_t>(entry) * 3 + 2] = 9;
        return decoded;
    };
    // The count is the highest entry that matters plus one. Here pixel value 3 and colour 3 both
    // give 4; below, the two zeros give 1, pixel value 5 gives 6 with no colour at all, and colour
    // 255 gives 256 though the only pixel is 0.
    EXPECT_EQ(UsedPaletteEntries(image({0, 3, 1}, {1, 2, 3})), 4) << "a file of 4 colours";
    EXPECT_EQ(UsedPaletteEntries(image({0, 0}, {})), 1) << "one black entry";
    EXPECT_EQ(UsedPaletteEntries(image({0, 5}, {})), 6) << "a black entry the pixels use";
    EXPECT_EQ(UsedPaletteEntries(image({0}, {255})), 256) << "colours nothing uses yet";
}

// The pane has room for about 480 x 450 pixels in a window of 1000 x 640; a
// view not yet placed by the layout would have room for 96 x 26.
TEST_F(BrowserWindowTest, ImagesOpenAtTheLargestCrispZoomThePaneHoldsUntilTheUserPicksOne) {
    const std::string path = dir / "bitmaps.lod";
    WriteFileBytes(path, NewLod("QVVI", "bitmaps",
                                {{"mid", BitmapRecordOfPixels("mid", 60, 40, Bytes(2400, 1), 10)},
                                 {"wide", BitmapRecordOfPixels("wide", 1200, 2, Bytes(2400, 1), 10)}}));
    Open(path);
    // The zoom is worked out from the room the pane really has, so the window must have its size
    // and be on screen before a factor is read.
    window->resize(1000, 640);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    TEntryPreview& preview = window->Preview();
    const auto shown = [&](int row) {
        SelectRows({row});
        // The layout places the new page, and the zoom follows the room it has.
        QApplication::processEvents();
        return preview.Zoom()->Factor();
    };
    // 60 x 40 times 4 is 240 x 160, well inside the pane. The wide image needs 1200 pixels even at
    // factor 1, which leaves only Fit.
    EXPECT_EQ(shown(0), 4);
    EXPECT_EQ(preview.findChild<TImageView*>()->Canvas().size(), QSize(240, 160));
    EXPECT_EQ(shown(1), 0) << "Fit: larger than the pane";
    EXPECT_LT(preview.findChild<TImageView*>()->Canvas().width(), 1200);
    // Back to 4: the Fit chosen for the wide image was not carried over, since the user had picked
    // nothing yet.
    EXPECT_EQ(shown(0), 4);
    // This is the user's pick. From here the factor stays 2 from image to image, even where the
    // canvas, 1200 times 2, is far wider than the pane.
    Trigger("ZoomOutAction");
    EXPECT_EQ(preview.Zoom()->Factor(), 2);
    EXPECT_EQ(shown(1), 2) << "the user's choice holds";
    EXPECT_EQ(preview.findChild<TImageView*>()->Canvas().width(), 2400);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BrowserWindowTest, ASoundPlaysThroughTheDesktopsPlayer) {
    const std::string path = dir / "audio.snd";
    WriteFileBytes(path, Snd({{"boom", Wave(100)}}, true));
    Open(path);
    SelectRows({0});
    ASSERT_EQ(window->Preview().View().Kind, TRecordViewKind::Sound);
    Trigger("PlayAction");
    // The fake opener starts no player. It notes the path it was handed, so the file the window
    // wrote for the player can be read back and compared with the wave.
    ASSERT_EQ(opener.Opened.size(), 1);
    EXPECT_EQ(ReadFileBytes(opener.Opened[0].toStdString()), Wave(100));
}

TEST_F(BrowserWindowTest, CtrlFFocusesTheFilterWhichNarrowsTheListByNameAMomentAfterTheLastKey) {
    Open(WriteBitmaps());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    SelectRows({0});  // "pic", which the filter hides
    window->Table().setFocus();
    // The key goes to the window and not to the filter box, so it is the shortcut that has to move
    // the focus.
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    auto* filter = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->accessibleName(), "Filter");
    // Typed in capitals on purpose: the match ignores case. Of the three names only readme has
    // "ea" in it.
    QTest::keyClicks(filter, "EA");
    // The list narrows after a delay, so the names are polled for up to a second rather than read
    // at once.
    QTRY_COMPARE_WITH_TIMEOUT(Names(), (QStringList{"readme"}), 1000);
    // The row left current is previewed and selected alike: the actions
    // take what the preview shows.
    const std::vector<TEntryRef> selected = window->SelectedEntries();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].Name, "readme");
    EXPECT_EQ(window->Table().currentIndex().row(), 0);
}

// At the window's first size on a 1600 x 1000 screen every column shows
// whole, without scrolling sideways; a column no file fills is left out,
// and shown again when one does.
TEST_F(BrowserWindowTest, TheColumnsFitTheListAndTheKeysMoveFromRowToRow) {
    const std::string path = dir / "save.kyr";
    // The name used twice is what fills the Shared column, and a file list without images is what
    // leaves Sides empty: the reverse of the bitmaps archive opened first.
    WriteFileBytes(path, OldLod({{"header.bin", {1}}, {"notes.txt", {2}}, {"header.bin", {3}}}));
    Open(WriteBitmaps());
    window->resize(1000, 640);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    TEntryTableView& table = window->Table();
    EXPECT_TRUE(table.isColumnHidden(TArchiveModel::Shared)) << "no name is shared";
    EXPECT_FALSE(table.isColumnHidden(TArchiveModel::Sides));
    EXPECT_FALSE(table.horizontalScrollBar()->isVisible());
    EXPECT_GE(table.columnWidth(TArchiveModel::Name), table.fontMetrics().horizontalAdvance("readme") + 8);
    // The same window and table take the second archive, so the columns hidden for the first one
    // have to be worked out again.
    window->OpenArchive(path);
    EXPECT_FALSE(table.isColumnHidden(TArchiveModel::Shared));
    EXPECT_TRUE(table.isColumnHidden(TArchiveModel::Sides)) << "no images";

    table.setFocus();
    QTest::keyClick(&table, Qt::Key_End);
    // End goes to the last of the three rows and keeps to the Name column; the row it lands on
    // becomes the whole selection.
    EXPECT_EQ(table.currentIndex(), table.model()->index(2, TArchiveModel::Name));
    EXPECT_EQ(window->SelectedEntries().size(), 1);
    QTest::keyClick(&table, Qt::Key_Right);
    EXPECT_EQ(table.currentIndex().column(), TArchiveModel::Name) << "the row stays selected whole";
    QTest::keyClick(&table, Qt::Key_Home);
    EXPECT_EQ(table.currentIndex().row(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), &table) << "Tab leaves the list";
}

// A saved game of three files, two of them named header.bin, and the folder
// out that the extract actions are pointed at.
class BrowserExtractTest : public BrowserWindowTest {
protected:
    void SetUp() override {
        WriteFileBytes(path, OldLod({{"header.bin", {1}}, {"notes.txt", {2}}, {"header.bin", {3}}}));
        Open(path);
        // Overwrite is turned off here, so that a file in the way leads to a question unless a
        // test calls ExtractTo again.
        ExtractTo(out, false);
    }
    // The answer to the extract question: this folder, and the overwrite
    // box ticked or not (as the window offers it when not given).
    void ExtractTo(const std::string& folder, std::optional<bool> overwrite = std::nullopt) {
        // The folder and the flag are captured by value, because the function runs later, inside
        // Trigger, when the arguments of this call are gone. With no flag given, choice.Overwrite
        // keeps what the window put there.
        questions.Extract = [folder, overwrite](TExtractChoice& choice) {
            choice.Folder = QString::fromStdString(folder);
            if (overwrite) choice.Overwrite = *overwrite;
            return true;
        };
    }
    void ExtractAll() {
        Trigger("ExtractAllAction");
        // A failed assert returns from this helper only. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that the test stops too, instead of reading files that were
        // not written.
        ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    }
    // Every file of out edited, so that the ones an extract replaces show.
    void EditExtracted() {
        // The entries hold 1, 2 and 3, so a file that reads 9 after a run was left alone, and any
        // other content came from the archive.
        for (const char* name : {"header.bin", "header~2.bin", "notes.txt"}) WriteFileBytes(out + "/" + name, {9});
    }
    std::vector<std::string> KeptEdits() const {
        std::vector<std::string> names;
        // The names come out in this fixed order, which is neither the table's nor the order of
        // the questions; lists compared with the result must follow it.
        for (const char* name : {"header.bin", "header~2.bin", "notes.txt"})
            if (ReadFileBytes(out + "/" + name) == Bytes{9}) names.push_back(name);
        return names;
    }
    // Both paths are built from dir, a member of a base class and so already made at this point.
    // The folder out is not created here: the first extract does that.
    const std::string path = dir / "save.kyr";
    const std::string out = dir / "out";
};

TEST_F(BrowserExtractTest, ExtractWritesEachEntryUnderTheNameExtractGivesItAndWarnsOfTheSharedOne) {
    ASSERT_NO_FATAL_FAILURE(ExtractAll());
    EXPECT_EQ(Listing(out), (std::vector<std::string>{"header.bin", "header~2.bin", "notes.txt"}));
    // Byte 3 belongs to the third entry, so the numbered name went to the second header.bin and
    // not to the first.
    EXPECT_EQ(ReadFileBytes(out + "/header~2.bin"), Bytes{3});
    EXPECT_TRUE(Status().startsWith("Extracted 3 files to")) << Status().toStdString();
    EXPECT_TRUE(Status().contains("share the name header.bin")) << "the warning";
    EXPECT_TRUE(questions.Replacing.isEmpty()) << "nothing was in the way";
}

TEST_F(BrowserExtractTest, TheFilesAddedBackGoEachToTheEntryItCameFrom) {
    ASSERT_NO_FATAL_FAILURE(ExtractAll());
    const Bytes before = ReadFileBytes(path);
    // The name header~2.bin is in no entry of the archive. It has to be led back to the second
    // header.bin: added as an entry of its own, or put over the first one, it would change the
    // archive's bytes.
    DropFiles(*window->Table().viewport(),
              {QString::fromStdString(out + "/header.bin"), QString::fromStdString(out + "/header~2.bin")});
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_TRUE(Status().startsWith("Kept 2 files unchanged")) << Status().toStdString();
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(BrowserExtractTest, TheSecondOfASharedNameExtractedAloneIsWrittenUnderItsOwnNameAllTheSame) {
    const std::string second = dir / "second";
    ExtractTo(second);
    // Row 2 is the second header.bin. Its file name depends on its place in the archive, not on
    // what else is extracted: the folder is empty, and yet it does not become plain header.bin.
    SelectRows({2});
    Trigger("ExtractAction");
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(Listing(second), std::vector<std::string>{"header~2.bin"});
}

TEST_F(BrowserExtractTest, AsksAboutEachFileInPlace) {
    ASSERT_NO_FATAL_FAILURE(ExtractAll());
    // In table order: header.bin, notes.txt, header~2.bin.
    const struct {
        const char* label;
        QList<TReplaceAnswer> answers;
        // How many questions the run may ask: an answer for all the rest, or a cancel, ends the
        // asking early.
        int asked;
        // The files whose edit survives, in the order KeptEdits lists them.
        std::vector<std::string> kept;
        const char* status;
    } runs[] = {
        {"one by one",
         {TReplaceAnswer::Replace, TReplaceAnswer::Skip, TReplaceAnswer::Replace},
         3,
         {"notes.txt"},
         "Extracted 2 files to %1; skipped 1 file that was there already"},
        {"replace all",
         {TReplaceAnswer::Skip, TReplaceAnswer::ReplaceAll},
         2,
         {"header.bin"},
         "Extracted 2 files to %1; skipped 1 file"},
        {"skip all",
         {TReplaceAnswer::SkipAll},
         1,
         {"header.bin", "header~2.bin", "notes.txt"},
         "Extracted 0 files to %1; skipped 3 files that were there already"},
        {"cancel",
         {TReplaceAnswer::Replace, TReplaceAnswer::Cancel},
         2,
         {"header~2.bin", "notes.txt"},
         "Extract cancelled: wrote 1 of 3 files to %1"},
    };
    // The answers meet the files in table order. In "replace all", header.bin is skipped, then
    // ReplaceAll at notes.txt covers that file and header~2.bin: two questions, two files written,
    // only header.bin still edited. In "cancel", header.bin is replaced and the run ends at
    // notes.txt, so one of three is written and the other two keep their edits.
    for (const auto& run : runs) {
        SCOPED_TRACE(run.label);
        // The run before may have replaced some of the files, so all three are edited again and
        // the noted questions cleared; otherwise one run's results would count in the next.
        EditExtracted();
        questions.Replacing.clear();
        questions.Replace = run.answers;
        Trigger("ExtractAllAction");
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(questions.Replacing.size(), run.asked);
        EXPECT_EQ(questions.Replacing.value(0), QString::fromStdString(out + "/header.bin"));
        EXPECT_EQ(KeptEdits(), run.kept);
        // Only the start is compared, because the status line may go on after it, as with the
        // warning of a shared name.
        EXPECT_TRUE(Status().startsWith(QString::fromLatin1(run.status).arg(QString::fromStdString(out))))
            << Status().toStdString();
    }
}

TEST_F(BrowserExtractTest, AsksNothingWhenOverwriteIsTicked) {
    ASSERT_NO_FATAL_FAILURE(ExtractAll());
    EditExtracted();
    questions.Replacing.clear();
    // This takes the place of the answer set in SetUp, where overwrite was off.
    ExtractTo(out, true);
    SelectRows({1});
    Trigger("ExtractAction");
    // SelectedOnly was set by the window and not by the test: ExtractAction offers the selected
    // rows, here notes.txt alone.
    EXPECT_TRUE(questions.Extracts.back().SelectedOnly);
    EXPECT_TRUE(questions.Replacing.isEmpty());
    EXPECT_EQ(ReadFileBytes(out + "/notes.txt"), Bytes{2});
    EXPECT_TRUE(Status().startsWith("Extracted 1 file to"));
}

// A failure ends the status line's "Extracting": it says where the run stopped.
TEST_F(BrowserExtractTest, AFailureSaysWhereTheRunStopped) {
    // A plain file stands where the folder should be, so the run fails before its first file,
    // hence 0 of 3.
    WriteFileBytes(dir / "taken", {1});
    ExtractTo(dir / "taken");
    Trigger("ExtractAllAction");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Status().startsWith("Extract stopped by an error: wrote 0 of 3 files")) << Status().toStdString();
}

TEST_F(BrowserWindowTest, AFileThatIsNoArchiveIsNamedWithTheWayOut) {
    const std::string path = dir / "notes.lod";
    WriteFileBytes(path, TextBytes("not an archive"));
    Open();
    // The function runs inside Trigger, when the window asks for a file; returning true accepts
    // the name put in.
    dialogs.Answer = [&](TFileDialog& dialog) {
        dialog.FileName = QString::fromStdString(path);
        return true;
    };
    Trigger("OpenAction");
    ASSERT_EQ(details.size(), 1);
    EXPECT_TRUE(details[0].startsWith(QString::fromStdString("File: " + path))) << details[0].toStdString();
    EXPECT_TRUE(details[0].contains("Not a LOD archive")) << details[0].toStdString();
    // The file that failed leaves the list empty, with no rows of a half-read archive.
    EXPECT_EQ(window->Filter().rowCount(), 0);
}

// Cancel is asked for at the first moment the window takes input: after
// the first file, as a raw run writes it.
TEST_F(BrowserWindowTest, CancelStopsAnExtractAfterTheFileBeingWrittenAndTheRestIsNotWritten) {
    const std::string path = dir / "save.kyr";
    WriteFileBytes(path, OldLod({{"a.bin", {1, 1}}, {"b.bin", {2}}, {"c.bin", {3}}}));
    Open(path);
    const std::string out = dir / "out";
    questions.Extract = [&](TExtractChoice& choice) {
        choice.Folder = QString::fromStdString(out);
        choice.Raw = true;
        return true;
    };
    auto* cancel = window->findChild<QPushButton*>("CancelButton");
    ASSERT_NE(cancel, nullptr);
    bool lockedMeanwhile = false;
    // The timer is set before Trigger, which returns only when the extract has ended. It fires
    // when the window handles events in the middle of the run, and that is the only moment the
    // lock can be seen and Cancel pressed.
    QTimer::singleShot(0, window.get(), [&] {
        // The lock is read before the click, since the click ends the run and the controls come
        // back with it.
        lockedMeanwhile = !window->Table().isEnabled() && !window->findChild<QAction*>("DeleteAction")->isEnabled();
        cancel->click();
    });
    Trigger("ExtractAllAction");
    EXPECT_TRUE(lockedMeanwhile) << "only Cancel takes input while it runs";
    EXPECT_EQ(Listing(out), std::vector<std::string>{"a.bin"}) << "no part of another file either";
    EXPECT_EQ(ReadFileBytes(out + "/a.bin"), (Bytes{1, 1}));
    EXPECT_EQ(Status(), QString("Extract cancelled: wrote 1 of 3 files to %1").arg(QString::fromStdString(out)));
    // isHidden and not isVisible: the window has not been shown yet, and a child of an unshown
    // window is never visible, whatever its own state.
    EXPECT_TRUE(cancel->isHidden());
    EXPECT_TRUE(window->Table().isEnabled());
    EXPECT_TRUE(window->findChild<QAction*>("ExtractAllAction")->isEnabled());

    // Closing the window stops it the same way, and the window closes once it has.
    window->show();
    // The first run's a.bin has to go, or the listing below could not tell which run wrote it, and
    // the second run would find a file in its way.
    fs::remove_all(out);
    QTimer::singleShot(0, window.get(), [&] { window->close(); });
    Trigger("ExtractAllAction");
    EXPECT_EQ(Listing(out), std::vector<std::string>{"a.bin"});
    // Trigger has returned and the window is still there: the close was put off during the run. It
    // happens once events are handled again, which the next line waits for.
    EXPECT_TRUE(window->isVisible()) << "not while it writes";
    QTRY_VERIFY(!window->isVisible());
    EXPECT_TRUE(errors.empty());
}

TEST_F(BrowserWindowTest, DraggingOutOffersTheDecodedFilesWhichGoWithTheWindow) {
    Open(WriteBitmaps());
    window->Table().sortByColumn(-1, Qt::AscendingOrder);
    SelectRows({0, 1});
    // The caller owns the data, so it is held here until the test ends.
    std::unique_ptr<QMimeData> data(window->MakeDragData());
    ASSERT_NE(data, nullptr);
    const QList<QUrl> urls = data->urls();
    ASSERT_EQ(urls.size(), 2);
    EXPECT_TRUE(urls[0].isLocalFile());
    EXPECT_EQ(QFileInfo(urls[0].toLocalFile()).fileName(), "pic.bmp");
    const Bytes bmp = ReadFileBytes(urls[0].toLocalFile().toStdString());
    EXPECT_EQ(Slice(bmp, 0, 2), (Bytes{'B', 'M'}));
    // In a BMP file the width follows the file header of 14 bytes and the 4-byte size that opens
    // the next header: offset 18.
    EXPECT_EQ(I32At(bmp, 18), 2) << "width";
    EXPECT_EQ(ReadFileBytes(urls[1].toLocalFile().toStdString()), (Bytes{'h', 'i', '\n'}));
    // The folder is checked and not just the files, so that an empty one left behind would fail
    // the test too.
    const QString folder = QFileInfo(urls[0].toLocalFile()).absolutePath();
    window.reset();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(BrowserWindowTest, FilesDroppedOnTheListAreAddedWithThePaletteNumberAndTheListFollows) {
    const std::string path = dir / "sprites.lod";
    WriteFileBytes(path, NewLod("QVVI", "sprites", {}));
    Open(path);
    window->findChild<TKtSpinEdit*>("PaletteEdit")->SetValue(7);
    const std::string bmp = dir / "guard.bmp";
    WriteFileBytes(bmp, BmpBuilder(2, 2, 8).Palette({0xff00ff, 0x112233}).Pixels({0, 1, 1, 0}).Build());
    // A drop on a scrolling view arrives at its viewport, so the files are dropped there and not
    // on the table itself.
    DropFiles(*window->Table().viewport(), {QString::fromStdString(bmp)});
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(Names(), (QStringList{"guard"}));
    EXPECT_EQ(Status(), "Added 1 file (palette number 7 for sprites)");
    // The archive is opened afresh from disk, so the 7 is read from what was written and not from
    // the window's own state.
    const auto archive = OpenByExtension(path, TKtVariant::Adder);
    EXPECT_EQ(dynamic_cast<TKtLodBase&>(*archive).SpritePalette(0), 7);

    dialogs.Answer = [&](TFileDialog& dialog) {
        dialog.FileNames = {QString::fromStdString(bmp)};
        return true;
    };
    // the same file again leaves its record as it is; an edited one replaces it
    const Bytes before = ReadFileBytes(path);
    // The add now comes by the file dialog instead of a drop. With the same bitmap and the same
    // palette number, not a byte of the archive may change.
    Trigger("AddAction");
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(Status(), "Kept 1 file unchanged (palette number 7 for sprites)");
    // Only the first pixel differs, 0 before and 1 now, which is enough for the record to be
    // replaced. It keeps the name guard.
    WriteFileBytes(bmp, BmpBuilder(2, 2, 8).Palette({0xff00ff, 0x112233}).Pixels({1, 1, 1, 0}).Build());
    Trigger("AddAction");
    EXPECT_EQ(Status(), "Replaced 1 file (palette number 7 for sprites)");
}

TEST_F(BrowserWindowTest, AnArchiveOfAVersionNoRowHoldsOpensSaysWhatItIsReadAsAndTakesMapsWithItsTag) {
    const ForeignHeader header{"maps", MapRecords::Long, 6, TKtLodRowChoice::ByMapRecords};
    const std::string path = dir / "games.lod";
    WriteFileBytes(path, ForeignLod(header));
    Open(path);
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(Names(), (QStringList{"readme.txt", "d01.blv"}));
    EXPECT_TRUE(
        Status().endsWith("LOD archive, 2 files; version QVMod 2.1 is not in the version table: read as type 6 "
                          "(GameQVVI maps), by its directory and the 16-byte headers of its map records"))
        << Status().toStdString();
    window->Table().sortByColumn(-1, Qt::AscendingOrder);
    SelectRows({1});
    EXPECT_EQ(window->Preview().View().Kind, TRecordViewKind::Binary) << "the map file it unpacks to";

    const std::string map = dir / "d02.blv";
    WriteFileBytes(map, PatternBytes(700, 3));
    DropFiles(*window->Table().viewport(), {QString::fromStdString(map)});
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    const auto archive = OpenToRead(path, TKtVariant::Adder);
    int32_t index = 0;
    ASSERT_TRUE(archive->Files().FindByName("d02.blv", index));
    // The record is read as stored, not unpacked, because its header is the point: the first eight
    // bytes must be the number and the tag that this archive's maps carry.
    const Bytes record = TKtEntryReader(*archive).StoredBytes(index);
    EXPECT_EQ(Slice(record, 0, 8), ByteBuilder().I32(91969).Text(kForeignMapTag).Build());
}

TEST_F(BrowserWindowTest, DeleteAsksFirstAndCompactShrinksTheArchive) {
    const std::string path = WriteBitmaps();
    Open(path);
    window->Table().sortByColumn(-1, Qt::AscendingOrder);
    SelectRows({1});
    // With the question refused, all three entries must still be there. The second Trigger asks
    // again, and the text of that last question is what is checked.
    questions.Yes = false;
    Trigger("DeleteAction");
    EXPECT_EQ(Names().size(), 3);
    questions.Yes = true;
    Trigger("DeleteAction");
    EXPECT_TRUE(questions.Questions.back().startsWith("Delete readme from bitmaps.lod?"));
    EXPECT_EQ(Names(), (QStringList{"pic", "bad"}));
    EXPECT_EQ(Status(), "Deleted 1 file; their bytes stay in the archive until Compact");
    // Taken after the delete, which leaves the bytes in place: the size that Compact has to get
    // below is that of the archive with readme's bytes still in it.
    const auto size = fs::file_size(path);
    Trigger("CompactAction");
    EXPECT_LT(fs::file_size(path), size);
    EXPECT_TRUE(Status().startsWith("Compacted: ")) << Status().toStdString();
    EXPECT_EQ(Names(), (QStringList{"pic", "bad"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(BrowserWindowTest, AnotherProgramsChangeReloadsTheListKeepingTheSelection) {
    const std::string path = WriteBitmaps();
    Open(path);
    window->Table().sortByColumn(TArchiveModel::Name, Qt::AscendingOrder);  // bad, pic, readme
    // Row 2 is readme. Once aaa is added the order is aaa, bad, pic, readme, and row 2 is pic: a
    // selection kept by row number would then be on the wrong file, so it has to follow the entry.
    SelectRows({2});
    {
        // The block closes this second archive before the wait begins, so the window reloads from
        // a file nobody else still has open. The same holds for the two blocks further down.
        const auto archive = OpenByExtension(path, TKtVariant::Adder);
        TMemoryStream data;
        data.WriteBuffer("new", 3);
        // Writing left the position behind the three bytes; it goes back to 0 so that the add
        // starts with the first of them.
        data.SetPosition(0);
        archive->AddFromStream("aaa", data, -1, 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(Names().size(), 4, 5000);
    EXPECT_EQ(Names().front(), "aaa");
    ASSERT_EQ(window->SelectedEntries().size(), 1);
    EXPECT_EQ(window->SelectedEntries()[0].Name, "readme");
    // A compact renames a new file over the old one: still watched after it.
    {
        const auto archive = OpenByExtension(path, TKtVariant::Adder);
        archive->Files().DeleteFiles({"aaa"});
        archive->Files().Compact();
    }
    QTRY_COMPARE_WITH_TIMEOUT(Names().size(), 3, 5000);
    {
        // This change is the proof that the watch outlived the rename: the list can only drop to
        // two rows if the window noticed the new file being written.
        const auto archive = OpenByExtension(path, TKtVariant::Adder);
        archive->Files().DeleteFiles({"bad"});
    }
    QTRY_COMPARE_WITH_TIMEOUT(Names().size(), 2, 5000);
    EXPECT_EQ(window->SelectedEntries()[0].Name, "readme");
    EXPECT_TRUE(errors.empty());
}

TEST_F(BrowserWindowTest, EveryActionHasAMenuEntryAndAShortcutAndEveryControlAName) {
    Open(WriteBitmaps());
    QStringList missing;
    for (QAction* action : window->actions()) {
        bool inMenu = false;
        // An action counts as found if any menu under the menu bar holds it, submenus included,
        // since findChildren searches all levels.
        for (QMenu* menu : window->menuBar()->findChildren<QMenu*>())
            inMenu = inMenu || menu->actions().contains(action);
        // About is reached by its menu's keys alone (Alt+H, A), as in every program.
        const bool needsKey = action->objectName() != "AboutAction";
        if (!inMenu || (needsKey && action->shortcut().isEmpty())) missing << action->objectName();
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
    const QStringList menus = [this] {
        QStringList titles;
        for (QAction* menu : window->menuBar()->actions()) titles << menu->text();
        return titles;
    }();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&View", "&Tools", "&Help"}));
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Only what the keyboard can reach needs a name here. A focus policy of zero means the
        // control never takes the focus, and a separate window is not a control of this one.
        if (!control->focusPolicy() || !control->isEnabled() || control->isWindow()) continue;
        // Menus are covered by the loop over the actions, and names that begin with qt_ belong to
        // parts Qt makes for itself.
        if (qobject_cast<QMenu*>(control) || control->objectName().startsWith("qt_")) continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        EXPECT_FALSE(face == nullptr || face->text(QAccessible::Name).isEmpty())
            << control->metaObject()->className() << " " << control->objectName().toStdString();
    }
}

// A measure, not a benchmark: the figures are printed for the record, and
// the bound only catches a list of widgets or a read of every record whole.
TEST_F(BrowserWindowTest, TwentyThousandEntriesOpenAndSortWithoutAVisiblePause) {
    std::vector<StoredFile> files;
    for (int i = 0; i < 20000; ++i) {
        char name[16];
        // 7919 shares no factor with 20000, so the 20000 names are all different, yet far from
        // sorted: f00000, f07919, f15838, then 23757 - 20000 gives f03757. The largest product,
        // 19999 x 7919, is about 158 million and fits an int.
        std::snprintf(name, sizeof name, "f%05d", (i * 7919) % 20000);
        // One entry in three is a bitmap and the others are 1 to 50 bytes long, so that sorting by
        // kind, size or sides has something to order.
        files.push_back(
            {name, i % 3 == 0 ? BitmapRecord(name, {1, 0}, static_cast<uint8_t>(i)) : Bytes(i % 50 + 1, 'x')});
    }
    const std::string path = dir / "big.lod";
    WriteFileBytes(path, NewLod("QVVI", "bitmaps", files));
    QElapsedTimer timer;
    timer.start();
    Open(path);
    // restart returns the time so far and begins again at zero, so each figure covers its own
    // step. The records were built and written before the timer began.
    const qint64 open = timer.restart();
    window->show();
    QApplication::processEvents();
    // grab paints the window into an image, so the cost of drawing is in the figure even without a
    // real screen. The same is done after each sort.
    window->grab();
    const qint64 paint = timer.restart();
    std::vector<qint64> sorts;
    for (int column = 0; column < TArchiveModel::ColumnCount; ++column) {
        window->Table().sortByColumn(column, Qt::DescendingOrder);
        window->grab();
        sorts.push_back(timer.restart());
    }
    std::string figures = "open " + std::to_string(open) + " ms, first paint " + std::to_string(paint) + " ms, sorts";
    for (qint64 sort : sorts) figures += " " + std::to_string(sort);
    std::printf("[ figures  ] 20000 entries: %s ms\n", figures.c_str());
    EXPECT_EQ(window->Filter().rowCount(), 20000);
    EXPECT_LT(open, 3000);
    for (qint64 sort : sorts) EXPECT_LT(sort, 3000);
}

// The program itself: an archive named on the command line, nothing changed,
// closed by a signal as a desktop session closes it, ends at once with 0.
TEST_F(BrowserWindowTest, TheProgramOpensANamedArchiveAndExitsWithZero) {
    const std::string path = WriteBitmaps();
    const Stamp stamp(path);
    // The child becomes the browser. It gets to _exit only if execl fails, and 127 then fails the
    // check of the exit status; _exit rather than exit, so that the copied test process runs none
    // of its own clean-up.
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(BROWSER_PATH, BROWSER_PATH, path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Time for the program to start and open the archive. A signal that came before it was ready
    // to handle one would end the process by default, and WIFEXITED would be false.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Both halves are needed: a process killed by the signal has no exit status of its own, so the
    // program must have caught SIGTERM and left in the ordinary way.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(Stamp(path) == stamp);
    // The program must leave nothing next to the archive either, even when a signal ends it.
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"bitmaps.lod"});

    // Its command line reads as the other windows' do.
    FILE* help = popen((std::string("QT_QPA_PLATFORM=offscreen ") + BROWSER_PATH + " --help").c_str(), "r");
    ASSERT_NE(help, nullptr);
    std::string said(256, '\0');
    // The string is cut to the bytes really read; without that the rest of its 256 would stay
    // zeros and end up in the failure message.
    said.resize(std::fread(said.data(), 1, said.size(), help));
    EXPECT_EQ(pclose(help), 0);
    EXPECT_NE(said.find("vantelm-browser [ARCHIVE]"), std::string::npos) << said;
}

}  // namespace
}  // namespace vantelm::test
