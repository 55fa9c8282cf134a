// packfill's window driven headless: the dialogs answered by the test, the
// error box replaced by a list of the messages it would show.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/KtLod.h"
#include "archive/kinds/OpenByExtension.h"
#include "controls/KtEdit.h"
#include "controls/KtSpeedButton.h"
#include "controls/KtSpinEdit.h"
#include "controls/KtSpinEditButton.h"
#include "controls/KtSpinSpeedButton.h"
#include "packfill/MainForm.h"
#include "tests/kit/Accessible.h"
#include "tests/kit/Archives.h"
#include "tests/kit/BmpBuilder.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/Drops.h"
#include "tests/kit/FaultInjection.h"
#include "tests/kit/ForeignHeaders.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/WindowFixture.h"

namespace vantelm::test {
namespace {

std::string FileText(const std::string& path) {
    const Bytes bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Keeps one temporary folder, one settings file and one window for each test. Open must come
// before Child, Click and Choose, which all reach through form. Settings that the window should
// find have to be written before Open.
class PackfillWindowTest : public WindowFixture {
protected:
    // The window goes first, while the notes, the dialogs and the error lists that it may still
    // write to are alive.
    ~PackfillWindowTest() override { form.reset(); }

    packfill::TForm1& Open() {
        form = std::make_unique<packfill::TForm1>(dialogs, settings);
        // Set once the window exists, so a note made while it is being constructed would not be
        // recorded.
        form->OnNote = [this](const QString& text) { notes << text; };
        return *form;
    }
    template <class T>
    T& Child(const char* name) {
        return NamedChild<T>(*form, name);
    }
    TKtEdit& PathEdit() { return Child<TKtEdit>("KtEdit1"); }
    TKtSpinEdit& Palette() { return Child<TKtSpinEdit>("KtSpinEdit1"); }
    TKtSpeedButton& FilesButton() { return Child<TKtSpeedButton>("KtSpeedButton2"); }
    // Sends real mouse events, so a test goes through the button's own click handling.
    void Click(const char* name) { QTest::mouseClick(&Child<QAbstractButton>(name), Qt::LeftButton); }

    // Chooses the files through the files button.
    void Choose(const std::vector<std::string>& paths) {
        // Captures paths by value, because the answer stays installed after Choose returns and a
        // braced list passed to it is gone by then.
        dialogs.Answer = [paths](TFileDialog& dialog) {
            // Appends instead of assigning, so names the window left in the dialog from an earlier
            // choice would show up among the chosen files.
            for (const auto& path : paths) dialog.FileNames << QString::fromStdString(path);
            // value(0) gives an empty string when paths is empty, where indexing would be out of
            // range.
            dialog.FileName = dialog.FileNames.value(0);
            return true;
        };
        Click("KtSpeedButton2");
    }

    std::string FileOf(const std::string& name, const Bytes& bytes) {
        const std::string path = dir / name;
        WriteFileBytes(path, bytes);
        return path;
    }
    // A 4 x 2 bitmap of 8-bit pixels. Its first pixel takes the given value, so files made with
    // different values differ in content.
    static Bytes SmallBmp(uint8_t first) {
        return BmpBuilder(4, 2, 8).Palette(RampPalette()).Pixels({first, 1, 2, 3, 4, 5, 6, 7}).Build();
    }

    // The order of these members matters: settings is built from dir, and form, declared last,
    // would be destroyed before the others.
    TempDir dir;
    std::string settings = dir / "packfill.ini";
    QStringList notes;  // what each Add said it did
    std::unique_ptr<packfill::TForm1> form;
};

TEST_F(PackfillWindowTest, OpensFittedAroundItsControls) {
    Open();
    EXPECT_EQ(form->windowTitle(), "Vantelm");
    EXPECT_EQ(UnnamedControls(*form), std::vector<std::string>());
    EXPECT_EQ(form->size(), QSize(481, 68));
    // The minimum and maximum height are both 68, so only the width can grow, which the widening
    // test relies on.
    EXPECT_EQ(form->minimumSize(), QSize(481, 68)) << "the fitted size is the smallest";
    EXPECT_EQ(form->maximumHeight(), 68);
    EXPECT_FALSE(form->windowIcon().isNull()) << "the program's own icon, built in";
    EXPECT_TRUE(form->windowIcon().availableSizes().contains(QSize(32, 32)));
    EXPECT_EQ(Child<QLabel>("Label2").text(), "Palette (for sprites)");
    EXPECT_EQ(Child<QPushButton>("Button1").text(), "Add");
    EXPECT_EQ(Child<QPushButton>("Button1").geometry(), QRect(398, 35, 75, 25));
    EXPECT_EQ(Palette().geometry(), QRect(128, 35, 121, 21));
    EXPECT_EQ(Palette().text(), "0");
    // This is -2147483648, written as a subtraction because 2147483648 does not fit an int and so
    // cannot simply be negated as one.
    EXPECT_EQ(Palette().MinValue(), -2147483647 - 1);
    EXPECT_EQ(Palette().Button().SpinFactor, 15);
    EXPECT_EQ(PathEdit().text(), "");

    // What an accessibility tool reads.
    EXPECT_EQ(AccessibleName(PathEdit()), "Lod");
    EXPECT_EQ(AccessibleName(Child<QPushButton>("Button1")), "Add");
    EXPECT_EQ(AccessibleName(Palette()), "Palette (for sprites)");
    auto& browse = Child<TKtSpeedButton>("KtSpeedButton1");
    EXPECT_EQ(AccessibleName(browse), "Browse for the archive");
    EXPECT_EQ(browse.toolTip(), "Browse for the archive (Ctrl+O)");
    EXPECT_EQ(browse.accessibleDescription(), "");
    EXPECT_EQ(AccessibleName(FilesButton()), "Files");
    EXPECT_EQ(FilesButton().accessibleDescription(), "No files chosen");
    // Compared as images, since QImage compares pixels and QPixmap offers no such comparison.
    EXPECT_EQ(FilesButton().Glyph().toImage(), browse.Glyph().toImage());
    EXPECT_EQ(AccessibleName(Palette().Button().UpButton()), "Up");
    EXPECT_EQ(AccessibleName(Palette().Button().DownButton()), "Down");
    EXPECT_EQ(AccessibleName(Palette().Button()), "Step up or down");

    // Tab order as designed; the glyph and spin buttons take no focus.
    QStringList tabStops;
    // The focus chain is a ring through the window's widgets, so the walk ends when it is back at
    // the path edit. It also passes widgets that Tab skips, hence the test of the TabFocus bit.
    QWidget* at = &PathEdit();
    do {
        if (at->focusPolicy() & Qt::TabFocus) tabStops << at->objectName();
        at = at->nextInFocusChain();
    } while (at != &PathEdit());
    EXPECT_EQ(tabStops, (QStringList{"KtEdit1", "Button1", "KtSpinEdit1"}));
}

TEST_F(PackfillWindowTest, ArchiveDialogFollowsItsFilters) {
    Open();
    PathEdit().setText("typed.lod");
    // Plays a user who switches the filter and then picks a file. The fake dialog has no filter
    // list of its own, so the answer must set FilterIndex and then call OnTypeChange itself.
    dialogs.Answer = [](TFileDialog& dialog) {
        dialog.FilterIndex = 4;
        dialog.OnTypeChange();
        dialog.FileName = "chosen.vid";
        return true;
    };
    Click("KtSpeedButton1");
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    // FakeDialogs copies the dialog before it runs Answer, so this shows what the window prepared
    // and not what the answer changed: the name is still typed.lod.
    const TFileDialog& shown = dialogs.Shown[0];
    EXPECT_EQ(shown.Title, "Open");
    EXPECT_EQ(shown.FileName, "typed.lod");
    EXPECT_EQ(shown.DefaultExt, ".lod");
    EXPECT_FALSE(shown.MultiSelect);
    EXPECT_TRUE(shown.Filter.startsWith("All supported files (*.lod;*.snd;*.vid;*.qv6;*.qv7;*.kyr)|"));
    EXPECT_EQ(PathEdit().text(), "chosen.vid");

    // Changes the filter and then cancels. The extension follows inside the dialog, but the path
    // below must stay as the first dialog left it.
    dialogs.Answer = [](TFileDialog& dialog) {
        EXPECT_EQ(dialog.DefaultExt, ".vid") << "the default extension carries over";
        dialog.FilterIndex = 5;
        dialog.OnTypeChange();
        EXPECT_EQ(dialog.DefaultExt, ".kyr");
        return false;
    };
    Click("KtSpeedButton1");
    EXPECT_EQ(PathEdit().text(), "chosen.vid");
}

TEST_F(PackfillWindowTest, FilesDialogChoosesAgainEachTime) {
    Open();
    Choose({"/data/one.bmp", "/data/two.act"});
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Title, "Choose Files");
    EXPECT_EQ(dialogs.Shown[0].Filter, "All Files|*.*");
    EXPECT_TRUE(dialogs.Shown[0].MultiSelect);
    // Only the names without their folders are listed. The tool tip has the same text with the
    // shortcut after the count.
    EXPECT_EQ(FilesButton().accessibleDescription(), "2 files chosen\none.bmp\ntwo.act");
    EXPECT_EQ(FilesButton().toolTip(), "2 files chosen (Ctrl+Shift+O)\none.bmp\ntwo.act");

    Choose({"/data/three.bmp"});
    // Choose appends its names, so a dialog that was not emptied would end up with three files
    // here instead of one.
    EXPECT_TRUE(dialogs.Shown[1].FileNames.isEmpty()) << "emptied before it is shown";
    EXPECT_EQ(FilesButton().accessibleDescription(), "1 file chosen\nthree.bmp");

    // A cancel leaves no files, even from a dialog that put some in first.
    dialogs.Answer = [](TFileDialog& dialog) {
        // The name is put in before the cancel, so the window has to go by the returned false and
        // not by what FileNames holds.
        dialog.FileNames << "/data/four.bmp";
        return false;
    };
    Click("KtSpeedButton2");
    EXPECT_EQ(FilesButton().toolTip(), "No files chosen (Ctrl+Shift+O)");
}

TEST_F(PackfillWindowTest, AddStopsAtTheRefusedFileAndKeepsTheOnesBefore) {
    const std::string archive = dir / "sprites.lod";
    WriteFileBytes(archive, NewLod("QVVI", "sprites", {}));
    const std::string first = FileOf("first.bmp", SmallBmp(0));
    // The refused file stands in the middle, so the test can tell a file before it, which is
    // added, from one after it, which is not tried.
    const std::string refused = FileOf("notes.txt", Bytes{'h', 'i'});
    const std::string third = FileOf("third.bmp", SmallBmp(3));
    Open();
    PathEdit().setText(QString::fromStdString(archive));
    // Commits 7 first, so that an add reading the committed value instead of the typed -3 would
    // differ from the reference archive below.
    Palette().SetValue(7);
    Palette().setText("-3");  // typed, not yet committed: the add reads it
    Choose({first, refused, third});

    Click("Button1");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Cannot add files other than bitmap into sprites.lod.");
    // The message counts files from 1, so the second of the three is file 2, with one file before
    // it and one after.
    EXPECT_EQ(details[0], QString::fromStdString("File: " + refused +
                                                 "\nAdding stopped at file 2 of 3: the file before it was added; "
                                                 "this file and the 1 file after it were not."));
    const auto result = OpenByExtension(archive, TKtVariant::Adder);
    // An ASSERT, because GetName(0) below needs an entry to be there.
    ASSERT_EQ(result->Count(), 1);
    EXPECT_EQ(result->GetName(0), "first");

    // The palette number as typed went into the sprite record.
    const std::string reference = dir / "reference.lod";
    WriteFileBytes(reference, NewLod("QVVI", "sprites", {}));
    // Adds the same bitmap directly with palette number -3. Comparing the two archives byte for
    // byte also shows that the refused file left no trace.
    OpenByExtension(reference, TKtVariant::Adder)->AddFromFile(first, -3);
    EXPECT_EQ(ReadFileBytes(archive), ReadFileBytes(reference));
}

TEST_F(PackfillWindowTest, AddSaysHowManyFilesItAddedAndReplaced) {
    const std::string archive = dir / "sprites.lod";
    WriteFileBytes(archive, NewLod("QVVI", "sprites", {}));
    const std::string first = FileOf("first.bmp", SmallBmp(0));
    const std::string second = FileOf("second.bmp", SmallBmp(3));
    Open();
    PathEdit().setText(QString::fromStdString(archive));
    Palette().SetValue(7);
    Choose({first, second});
    Click("Button1");
    // The message after << is evaluated only when the check fails, so errors.front() is not called
    // on an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(notes, QStringList{"Added 2 files in sprites.lod (palette number 7 for sprites)"});
    // Replaces the earlier choice with a file whose entry the archive already has, so the second
    // Add counts one replacement and no addition.
    Choose({first});
    Click("Button1");
    // value(1) gives an empty string if there was no second note, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(notes.value(1), "Replaced 1 file in sprites.lod (palette number 7 for sprites)");
    // Called directly, since neither Add above leaves a file unchanged. The counts 1, 2 and 3 are
    // those added, replaced and kept, and they cover both the singular and the plural wording.
    EXPECT_EQ(packfill::AddNoteText(1, 2, 3, "a.lod", 1),
              "Added 1 file, replaced 2 files and kept 3 files unchanged in a.lod (palette number 1 for sprites)");
}

// Once Add is done the archive is on its device: synced once, not once a file.
TEST_F(PackfillWindowTest, AddSyncsTheArchiveOnceForAllItsFiles) {
    const std::string archive = dir / "sprites.lod";
    WriteFileBytes(archive, NewLod("QVVI", "sprites", {}));
    Open();
    PathEdit().setText(QString::fromStdString(archive));
    Palette().SetValue(7);
    Choose({FileOf("first.bmp", SmallBmp(0)), FileOf("second.bmp", SmallBmp(1)), FileOf("third.bmp", SmallBmp(2))});
    // Starts the count just before the click, so that writing the archive and the bitmaps above
    // does not add to it.
    FaultInjection::Reset();
    Click("Button1");
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].toStdString());
    EXPECT_EQ(OpenByExtension(archive, TKtVariant::Adder)->Count(), 3);
    // Read after the archive was opened again for its count, so that opening must not sync either.
    EXPECT_EQ(FaultInjection::SyncsSeen(), 1);
    // The counts belong to no object of this test, so they are cleared for whichever test runs
    // next in the process.
    FaultInjection::Reset();
}

TEST_F(PackfillWindowTest, AddWithoutFilesOpensTheArchiveAndChangesNothing) {
    const std::string archive = dir / "data.lod";
    const Bytes bytes = OldLod({{"a", Bytes{1, 2, 3}}});
    WriteFileBytes(archive, bytes);
    Open();
    PathEdit().setText(QString::fromStdString(archive));
    // No files were chosen, so this Add has only the archive to open; the bytes afterwards must
    // equal those written.
    Click("Button1");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ReadFileBytes(archive), bytes);

    // An empty path fails even then, with the system's error.
    PathEdit().setText("");
    Click("Button1");
    ASSERT_EQ(errors.size(), 1u);
    // Only the start is checked, since the rest depends on the system's error code and text.
    EXPECT_TRUE(errors[0].startsWith("System Error.  Code: ")) << errors[0].toStdString();
    EXPECT_EQ(details[0], "No archive is named: the path is empty.");
}

TEST_F(PackfillWindowTest, AFileThatIsNoArchiveIsNamedWithTheReason) {
    // A bitmap named as the archive: read as an old-style LOD header, its
    // count asks for gigabytes of table, which is refused before any read.
    const std::string picture = FileOf(
        "picture.bmp", BmpBuilder(16, 16, 8).Palette(RampPalette()).Pixels(std::vector<uint32_t>(256, 1)).Build());
    Open();
    PathEdit().setText(QString::fromStdString(picture));
    Click("Button1");
    ASSERT_EQ(errors.size(), 1u);
    // The start and the end of the message are checked, but not the number of bytes between them.
    EXPECT_TRUE(errors[0].startsWith("Failed to read ")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].endsWith(" bytes at offset 92.")) << errors[0].toStdString();
    EXPECT_EQ(details[0],
              QString::fromStdString("File: " + picture +
                                     "\nNot a LOD archive, the kind its extension chooses (.snd: SND, "
                                     ".vid: VID, any other: LOD): its table would be larger than the file."));
}

TEST_F(PackfillWindowTest, AMapAddedToAnArchiveOfAVersionNoRowHoldsTakesItsRecordsTag) {
    const std::string archive = dir / "games.lod";
    WriteFileBytes(archive, ForeignLod({"maps", MapRecords::Long, 6, TKtLodRowChoice::ByMapRecords}));
    Open();
    PathEdit().setText(QString::fromStdString(archive));
    Choose({FileOf("d02.odm", PatternBytes(800, 4))});
    Click("Button1");
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    const auto result = OpenToRead(archive, TKtVariant::Adder);
    int32_t index = 0;
    // An ASSERT, since index is usable below only if the entry was found.
    ASSERT_TRUE(result->Files().FindByName("d02.odm", index));
    // Compares the first 8 stored bytes only: the number as 4 bytes and the tag after it. What
    // follows them is not checked here.
    EXPECT_EQ(Slice(TKtEntryReader(*result).StoredBytes(index), 0, 8),
              ByteBuilder().I32(91969).Text(kForeignMapTag).Build());

    // a sound archive under another extension is named as one
    const std::string sounds = FileOf("sounds.snd.prev", Snd({{"boom", Wave(400)}}, true));
    // The file holds a SND archive, but its last extension is .prev, which counts as any other and
    // so chooses LOD.
    PathEdit().setText(QString::fromStdString(sounds));
    Click("Button1");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0], QString::fromStdString("File: " + sounds +
                                                 "\nNot a LOD archive; it reads as a SND archive: name it .snd."));
}

TEST_F(PackfillWindowTest, WideningStretchesThePathAndMovesFilesAndAddTogether) {
    Open();
    // Shown before it is resized, because Qt holds back the resize event of a hidden widget until
    // it is shown.
    form->show();
    // 200 wider than the fitted 481. The files button moves from x 345 to 545 and Add from 398 to
    // 598, while the path edit takes up the extra width.
    form->resize(681, 68);
    EXPECT_EQ(PathEdit().geometry(), QRect(64, 8, 585, 21));
    EXPECT_EQ(Child<TKtSpeedButton>("KtSpeedButton1").geometry(), QRect(650, 8, 23, 21));
    EXPECT_EQ(FilesButton().geometry(), QRect(545, 35, 23, 21));
    EXPECT_EQ(Child<QPushButton>("Button1").geometry(), QRect(598, 35, 75, 25));
    const QRect files = Child<QLabel>("Label3").geometry();
    // QRect's right() is left + width - 1, so this is 318 + 21 - 1 = 338 before widening and 538
    // after it, still left of the files button at 545.
    EXPECT_EQ(files.right(), 318 + 21 - 1 + 200) << "right-aligned, it keeps its right edge's distance";
    EXPECT_LT(files.right(), FilesButton().x());
    // The palette stays where it was designed.
    EXPECT_EQ(Palette().geometry(), QRect(128, 35, 121, 21));
    EXPECT_EQ(Child<QLabel>("Label2").pos(), QPoint(8, 38));
    // Narrowing again puts every control back.
    form->resize(481, 68);
    // The first positions must come back exactly, so a layout that added up its shifts with each
    // resize would fail here.
    EXPECT_EQ(FilesButton().geometry(), QRect(345, 35, 23, 21));
    EXPECT_EQ(Child<QPushButton>("Button1").geometry(), QRect(398, 35, 75, 25));
}

TEST_F(PackfillWindowTest, CtrlOBrowsesForTheArchiveAndCtrlShiftOChoosesFiles) {
    const std::string bitmap = FileOf("one.bmp", SmallBmp(0));
    Open();
    form->show();
    form->activateWindow();
    // Qt triggers a window's shortcuts only while that window is active, so keys sent sooner could
    // be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    PathEdit().setFocus();
    // One answer serves both dialogs, told apart by MultiSelect, which only the files dialog sets.
    dialogs.Answer = [&](TFileDialog& dialog) {
        if (dialog.MultiSelect)
            dialog.FileNames = {QString::fromStdString(bitmap)};
        else
            dialog.FileName = "chosen.lod";
        return true;
    };
    // The buttons take no focus: the keys reach them wherever the focus is.
    QTest::keyClick(&PathEdit(), Qt::Key_O, Qt::ControlModifier);
    // Runs the event loop until the dialog has been recorded, so the test does not depend on the
    // shortcut acting within keyClick. The ASSERT guards the indexing of Shown below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.Shown.size() == 1; }));
    EXPECT_FALSE(dialogs.Shown[0].MultiSelect) << "the archive dialog";
    EXPECT_EQ(PathEdit().text(), "chosen.lod");
    // Sent to the palette edit although the focus was put on the path edit, so the shortcut is
    // tried from a second control.
    QTest::keyClick(&Palette(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.Shown.size() == 2; }));
    EXPECT_TRUE(dialogs.Shown[1].MultiSelect) << "the files dialog";
    EXPECT_EQ(FilesButton().toolTip(), "1 file chosen (Ctrl+Shift+O)\none.bmp");
    EXPECT_EQ(FilesButton().accessibleDescription(), "1 file chosen\none.bmp");

    // What an accessibility tool reads as each button's key binding.
    EXPECT_EQ(PressKeyBindings(Child<TKtSpeedButton>("KtSpeedButton1")), QStringList{"Ctrl+O"});
    // The same shortcuts that the tool tips show in brackets are reported to accessibility tools.
    EXPECT_EQ(PressKeyBindings(Child<TKtSpeedButton>("KtSpeedButton2")), QStringList{"Ctrl+Shift+O"});
    EXPECT_TRUE(errors.empty());
}

TEST_F(PackfillWindowTest, AnArchiveGivenAtStartFillsThePathInPlaceOfTheRemembered) {
    WriteFileBytes(settings, TextBytes("[General]\r\nOriginal File=/remembered.lod\r\n"));
    Open();
    // An empty list stands for a start without arguments and must leave the remembered path alone.
    form->OpenPaths({});
    EXPECT_EQ(PathEdit().text(), "/remembered.lod");
    form->OpenPaths({"/given/data.lod"});
    EXPECT_EQ(PathEdit().text(), "/given/data.lod");
    EXPECT_TRUE(dialogs.Shown.empty());
}

TEST_F(PackfillWindowTest, SettingsKeepOnlyTheArchivePath) {
    // The second key is not one the window shows; it is here to prove that saving leaves it as it
    // was.
    const std::string text = "[General]\r\nOriginal File=C:\\Games\\data.lod\r\nModified File=D:\\Work\\x.lod\r\n";
    WriteFileBytes(settings, Bytes(text.begin(), text.end()));
    Open();
    EXPECT_EQ(PathEdit().text(), "C:\\Games\\data.lod");
    PathEdit().setText("E:\\new.lod");
    // Closing saves the settings, so the file can be compared only after this.
    form->close();
    // The whole text is compared, so the order of the keys and the CRLF line ends must survive as
    // well.
    EXPECT_EQ(FileText(settings), "[General]\r\nOriginal File=E:\\new.lod\r\nModified File=D:\\Work\\x.lod\r\n");
}

TEST_F(PackfillWindowTest, FirstStartWritesAnEmptyPath) {
    Open();
    form->close();
    // No settings file was written before Open, so closing has to create it with its section and
    // an empty value, and its absence must raise no error.
    EXPECT_EQ(FileText(settings), "[General]\r\nOriginal File=\r\n");
    EXPECT_TRUE(errors.empty());
}

TEST_F(PackfillWindowTest, DropsFillThePathOrTheChosenFilesAndAddNothing) {
    const std::string archive = dir / "sprites.lod";
    WriteFileBytes(archive, NewLod("QVVI", "sprites", {}));
    Open();
    PathEdit().setText("typed.lod");

    // The dropped path takes the place of the typed one in the edit.
    EXPECT_TRUE(DropFiles(PathEdit(), {QString::fromStdString(archive)}).DropAccepted);
    EXPECT_EQ(PathEdit().text(), QString::fromStdString(archive));
    EXPECT_EQ(FilesButton().accessibleDescription(), "No files chosen") << "the path edit takes the archive only";

    // Anywhere else, the palette number included, files are chosen as in
    // the files dialog; each drop chooses again.
    DropFiles(*form, {"/data/one.bmp", "/data/two.act"});
    EXPECT_EQ(FilesButton().accessibleDescription(), "2 files chosen\none.bmp\ntwo.act");
    DropFiles(Palette(), {"/data/three.bmp"});
    EXPECT_EQ(FilesButton().accessibleDescription(), "1 file chosen\nthree.bmp");
    // The drop landed on the palette edit but must not end up as text in it.
    EXPECT_EQ(Palette().text(), "0");
    EXPECT_EQ(OpenByExtension(archive, TKtVariant::Adder)->Count(), 0) << "a drop adds nothing by itself";

    // Refused: several archives on the path edit, files of another computer.
    DropFiles(PathEdit(), {"/data/one.lod", "/data/two.lod"});
    QMimeData remote;
    // Mixes a local file with a remote one. The whole drop must be refused: the chosen file
    // checked below is still three.bmp, not four.bmp.
    remote.setUrls({QUrl::fromLocalFile("/data/four.bmp"), QUrl("ftp://example.org/five.bmp")});
    Drop(*form, remote);
    // One error from each refused drop, in the order of the drops.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].startsWith("Drop one file here")) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].contains("ftp://example.org/five.bmp")) << errors[1].toStdString();
    EXPECT_EQ(PathEdit().text(), QString::fromStdString(archive));
    EXPECT_EQ(FilesButton().accessibleDescription(), "1 file chosen\nthree.bmp");

    // The chosen files are what "Add" adds.
    const std::string bitmap = FileOf("drop.bmp", SmallBmp(0));
    DropFiles(*form, {QString::fromStdString(bitmap)});
    EXPECT_EQ(FilesButton().accessibleDescription(), "1 file chosen\ndrop.bmp");
    Palette().SetValue(7);
    Click("Button1");
    // Still the two errors of the refused drops, so Add raised none of its own.
    EXPECT_EQ(errors.size(), 2u);
    // The archive had no entries after the earlier drops, so this one comes from Add.
    EXPECT_EQ(OpenByExtension(archive, TKtVariant::Adder)->Count(), 1);
}

}  // namespace
}  // namespace vantelm::test
