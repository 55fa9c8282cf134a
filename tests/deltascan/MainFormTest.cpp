/*
 * Drives deltascan's main window and checks what a user or an accessibility tool would meet. Where
 * a test needs archives or settings, it writes them first, as settings are read while Open builds
 * the window. Paths then go into the two edits, clicks and keys start a comparison or an export,
 * and the outcome is read from the list, the recorded clipboard, the collected errors and the
 * files on disk. Dialogs are answered by a callback that has to be set before the click that opens
 * them. A run finishes inside its click, so a test that interrupts one plants a zero timer
 * beforehand.
 */
#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "archive/kinds/KtLod.h"
#include "archive/kinds/OpenByExtension.h"
#include "tests/deltascan/WindowKit.h"
#include "tests/kit/Accessible.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/ForeignHeaders.h"

namespace vantelm::test {
namespace {

// Reads an exported archive back through the library, so a test checks what a reader would find
// rather than raw bytes. Names come in the archive's own index order, which makes the comparisons
// with b, d below checks of order as well as content.
std::vector<std::string> NamesIn(const std::string& path) {
    const auto archive = OpenByExtension(path, TKtVariant::Comparer);
    std::vector<std::string> names;
    for (int32_t i = 0; i < archive->Count(); ++i) names.push_back(archive->GetName(i));
    return names;
}

TEST_F(WindowTest, FirstStartShowsTheDesignedWindowWithEmptyPaths) {
    Open();
    EXPECT_EQ(form->windowTitle(), "Vantelm");
    EXPECT_EQ(form->size(), QSize(481, 397));
    EXPECT_EQ(Edit1().text(), "");
    EXPECT_FALSE(Button("Button1").isEnabled());
    EXPECT_TRUE(Button("Button2").isEnabled());
    EXPECT_FALSE(Button("Button3").isEnabled());
    EXPECT_TRUE(Child<QProgressBar>("ProgressBar1").isHidden());
    EXPECT_EQ(Button("Button3").text(), "Create Mod Archive");
    EXPECT_EQ(Child<QLabel>("Label2").geometry().topLeft(), QPoint(8, 38));

    // What an accessibility tool reads.
    EXPECT_EQ(AccessibleName(Edit1()), "Original");
    EXPECT_EQ(AccessibleName(Edit2()), "Modified");
    EXPECT_EQ(AccessibleName(List()), "Changed files");
    EXPECT_EQ(AccessibleName(Button("Button2")), "Copy List");
    EXPECT_EQ(UnnamedControls(*form), std::vector<std::string>());
    auto& browse = Child<TKtSpeedButton>("KtSpeedButton2");
    EXPECT_EQ(AccessibleName(browse), "Browse for the modified archive");
    EXPECT_EQ(browse.toolTip(), "Browse for the modified archive (Ctrl+Shift+O)");
    EXPECT_EQ(Child<TKtSpeedButton>("KtSpeedButton1").toolTip(), "Browse for the original archive (Ctrl+O)");
    EXPECT_FALSE(form->windowIcon().isNull()) << "the program's own icon, built in";
    EXPECT_EQ(browse.accessibleDescription(), "");
    EXPECT_EQ(browse.Glyph().size(), QSize(16, 16));

    // Tab order as designed; the browse buttons take no focus.
    QStringList tabStops;
    // The focus chain is a ring, so the walk ends when it is back at the first edit. The test sits
    // at the bottom of the loop because start and end are the same widget; at the top it would
    // stop before the first step. Widgets without an object name are left out of the result.
    QWidget* at = &Edit1();
    do {
        if ((at->focusPolicy() & Qt::TabFocus) && !at->objectName().isEmpty()) tabStops << at->objectName();
        at = at->nextInFocusChain();
    } while (at != &Edit1());
    EXPECT_EQ(tabStops, (QStringList{"KtEdit1", "KtEdit2", "ListBox1", "Button1", "Button2", "Button3"}));
}

TEST_F(WindowTest, ResizingKeepsTheAnchoredEdges) {
    Open();
    form->show();
    // 100 wider and 50 taller than the designed 481 by 397. The right margin stays 8: the second
    // browse column ends at 550 + 23 = 573, the list at 8 + 565 = 573 and the progress bar at 303
    // + 270 = 573, all 581 - 8. The list's bottom is 93 + 346 = 439, again 8 short of 447.
    form->resize(581, 447);
    EXPECT_EQ(Edit1().geometry(), QRect(64, 8, 485, 21));
    EXPECT_EQ(Child<TKtSpeedButton>("KtSpeedButton1").geometry(), QRect(550, 8, 23, 21));
    EXPECT_EQ(List().geometry(), QRect(8, 93, 565, 346));
    EXPECT_EQ(Child<QProgressBar>("ProgressBar1").geometry(), QRect(303, 70, 270, 17));
    EXPECT_EQ(Button("Button3").geometry(), QRect(170, 62, 127, 25));
}

TEST_F(WindowTest, CompareAndCreateFollowWhetherBothPathsNameFiles) {
    WritePair();
    struct Case {
        const char* name;
        std::string first, second;
        bool enabled;
    };
    // The last two rows hold the rule apart from a plain test for non-empty text: a folder exists
    // but is no file, and missing.lod has a well-formed path with nothing behind it.
    const Case cases[] = {
        {"both empty", "", "", false},
        {"only the original", original, "", false},
        {"only the modified", "", modified, false},
        {"both files", original, modified, true},
        {"a folder is not a file", dir.Path(), modified, false},
        {"a missing file", original, dir / "missing.lod", false},
    };
    Open();
    // The window is reused for all rows, so a button must also go off again: the row with both
    // files switches the two on, and the folder row after it expects them off.
    for (const Case& c : cases) {
        Edit1().setText(QString::fromStdString(c.first));
        Edit2().setText(QString::fromStdString(c.second));
        EXPECT_EQ(Button("Button1").isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(Button("Button3").isEnabled(), c.enabled) << c.name;
        EXPECT_TRUE(Button("Button2").isEnabled()) << c.name;
    }
}

TEST_F(WindowTest, CompareListsTheChangedFilesAndCopyListCopiesThem) {
    WritePair();
    Open();
    // Pressed on an empty list on purpose: it still puts an empty text on the clipboard, the first
    // of the two texts expected below.
    Click("Button2");
    TypePaths();
    Click("Button1");
    EXPECT_EQ(Entries(), (QStringList{"b", "c", "d"}));
    // Each entry tells why it is listed; the list's text stays the names.
    EXPECT_EQ(List().item(0)->toolTip(), "Changed: its stored bytes differ from the original's");
    EXPECT_EQ(List().item(1)->toolTip(), "Changed: its stored size differs from the original's");
    EXPECT_EQ(List().item(2)->toolTip(), "New: the original archive has no file of this name");
    EXPECT_TRUE(Child<QProgressBar>("ProgressBar1").isHidden());
    Click("Button2");
    // CR LF ends each name, the last one included, rather than standing between names.
    EXPECT_EQ(clipboard.Texts, (std::vector<QString>{"", "b\r\nc\r\nd\r\n"}));
    EXPECT_TRUE(errors.empty());
}

// A name is shown as the command line shows it, control codes escaped, while
// Copy List and the export still get its bytes.
TEST_F(WindowTest, NamesShowEscapedAndCopyAsTheirBytes) {
    // An escape byte, a backslash and a byte above 127 in one name. On screen the escape byte
    // becomes the four characters \x1b, the backslash is doubled so that it can't be mistaken for
    // such a code, and 0xE9 appears as the letter é.
    const std::string steering = "e\x1b[31m\\\xe9";
    // The entry a is the same in both archives, so the oddly named one is the single entry listed.
    WriteFileBytes(original, OldLod({{"a", PatternBytes(10, 1)}}));
    WriteFileBytes(modified, OldLod({{"a", PatternBytes(10, 1)}, {steering, PatternBytes(10, 2)}}));
    Open();
    TypePaths();
    Click("Button1");
    EXPECT_EQ(Entries(), QStringList{QString::fromUtf8("e\\x1b[31m\\\\\u00e9")});
    Click("Button2");
    // Latin-1 maps each byte to the character of the same number, so this comparison shows that no
    // byte of the name was escaped, doubled or lost on its way to the clipboard.
    EXPECT_EQ(clipboard.Texts, std::vector<QString>{QString::fromLatin1("e\x1b[31m\\\xe9\r\n")});
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, DeleteRemovesTheSelectedEntryAndSelectsItsNeighbour) {
    struct Case {
        const char* name;
        int entries, selected;
        Qt::KeyboardModifiers modifiers;
        QStringList left;
        int selectedAfter;  // -1: nothing selected
    };
    // After a deletion the selection stays at the same row number, which now holds the next entry,
    // and moves up when that row is gone. Deleting row 1 of three selects row 1, now e2; deleting
    // row 2 of three leaves rows 0 and 1, so row 1 is selected.
    const Case cases[] = {
        {"the last of three", 3, 2, Qt::NoModifier, {"e0", "e1"}, 1},
        {"the first of three", 3, 0, Qt::NoModifier, {"e1", "e2"}, 0},
        {"the middle one", 3, 1, Qt::NoModifier, {"e0", "e2"}, 1},
        {"the only one", 1, 0, Qt::NoModifier, {}, -1},
        {"with Shift", 3, 1, Qt::ShiftModifier, {"e0", "e2"}, 1},
        {"nothing selected", 2, -1, Qt::NoModifier, {"e0", "e1"}, -1},
    };
    Open();
    for (const Case& c : cases) {
        List().clear();
        for (int i = 0; i < c.entries; ++i) List().addItem(QStringLiteral("e%1").arg(i));
        // Gives the row without a selection its starting state; the other rows select theirs on
        // the next line.
        List().clearSelection();
        if (c.selected >= 0) List().setCurrentRow(c.selected);
        QTest::keyClick(&List(), Qt::Key_Delete, c.modifiers);
        EXPECT_EQ(Entries(), c.left) << c.name;
        // Reads the selection and not the current row, because a list can have a current row that
        // isn't selected.
        const auto selected = List().selectedItems();
        EXPECT_EQ(selected.isEmpty() ? -1 : List().row(selected.first()), c.selectedAfter) << c.name;
    }
    List().clear();
    List().addItem(QStringLiteral("kept"));
    List().setCurrentRow(0);
    // Backspace must not work as a second Delete key.
    QTest::keyClick(&List(), Qt::Key_Backspace);
    EXPECT_EQ(Entries(), QStringList{"kept"});
}

TEST_F(WindowTest, BrowseFillsTheEditAndTheFilterSetsTheDefaultExtension) {
    WritePair();
    Open();
    Edit1().setText(QStringLiteral("typed"));
    dialogs.Answer = [&](TFileDialog& dialog) {
        // Acts as the user inside the open dialog: the filter changes first, then OnTypeChange
        // lets the window react to it. FakeDialogs copied the dialog before this callback ran, so
        // the change doesn't show in Shown[0], which still has .lod, but in the next dialog shown.
        dialog.FilterIndex = 5;  // the user picks "Savegames"
        dialog.OnTypeChange();
        dialog.FileName = QString::fromStdString(original);
        return true;
    };
    QTest::mouseClick(&Child<TKtSpeedButton>("KtSpeedButton1"), Qt::LeftButton);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Title, "Open");
    EXPECT_EQ(dialogs.Shown[0].FileName, "typed");
    EXPECT_EQ(dialogs.Shown[0].DefaultExt, ".lod");
    EXPECT_EQ(Edit1().text(), QString::fromStdString(original));

    // Writes a file name and then cancels, so an edit filled without regard to the result would
    // show the chosen path.
    dialogs.Answer = [](TFileDialog& dialog) {
        dialog.FileName = "/elsewhere/chosen.lod";
        return false;
    };
    Edit2().setText(QStringLiteral("kept"));
    QTest::mouseClick(&Child<TKtSpeedButton>("KtSpeedButton2"), Qt::LeftButton);
    // The other browse button meets the extension that the first one's filter change left behind,
    // so both share the dialog's state, while FileName is taken afresh from the edit belonging to
    // the button.
    EXPECT_EQ(dialogs.Shown[1].DefaultExt, ".kyr") << "the dialog keeps what it had";
    EXPECT_EQ(dialogs.Shown[1].FileName, "kept");
    EXPECT_EQ(Edit2().text(), "kept") << "cancelled";
}

TEST_F(WindowTest, CtrlOAndCtrlShiftOBrowseForTheOriginalAndTheModified) {
    WritePair();
    Open();
    form->show();
    form->activateWindow();
    // Qt matches a window's shortcuts while that window is active, so the key presses below would
    // go nowhere if sent too early.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Focus is put on the list to show that the shortcuts don't depend on being in the edit they
    // fill.
    List().setFocus();
    dialogs.Answer = [&](TFileDialog& dialog) {
        // FakeDialogs records a dialog before it asks for the answer, so the count is already 1
        // during the first one and 2 during the second.
        dialog.FileName = QString::fromStdString(dialogs.Shown.size() == 1 ? original : modified);
        return true;
    };
    QTest::keyClick(&List(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit1().text() == QString::fromStdString(original); }));
    QTest::keyClick(&List(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit2().text() == QString::fromStdString(modified); }));
    EXPECT_EQ(dialogs.Shown.size(), 2u);
    EXPECT_TRUE(Button("Button1").isEnabled());
    EXPECT_EQ(PressKeyBindings(Child<TKtSpeedButton>("KtSpeedButton1")), QStringList{"Ctrl+O"});
    EXPECT_EQ(PressKeyBindings(Child<TKtSpeedButton>("KtSpeedButton2")), QStringList{"Ctrl+Shift+O"});
}

TEST_F(WindowTest, PathsGivenAtStartFillTheEditsAndCompareNothing) {
    WritePair();
    Open();
    // A single path goes to the original and leaves the second edit empty. With two paths the
    // buttons come on, but the list stays empty until Compare is pressed.
    form->OpenPaths({QString::fromStdString(original)});
    EXPECT_EQ(Edit1().text(), QString::fromStdString(original));
    EXPECT_EQ(Edit2().text(), "");
    form->OpenPaths({QString::fromStdString(original), QString::fromStdString(modified)});
    EXPECT_EQ(Edit2().text(), QString::fromStdString(modified));
    EXPECT_TRUE(Button("Button1").isEnabled());
    EXPECT_EQ(List().count(), 0);
}

TEST_F(WindowTest, CreateModArchiveWritesTheRemainingEntriesThroughTheSaveDialog) {
    WritePair();
    Open();
    dialogs.Answer = [&](TFileDialog& dialog) {
        dialog.FileName = QString::fromStdString(modified);
        return true;
    };
    // The modified archive is chosen through its browse button and not typed, so the window has
    // seen a folder picked before the save dialog asks for its starting folder.
    QTest::mouseClick(&Child<TKtSpeedButton>("KtSpeedButton2"), Qt::LeftButton);
    Edit1().setText(QString::fromStdString(original));
    Click("Button1");
    List().setCurrentRow(1);
    QTest::keyClick(&List(), Qt::Key_Delete);  // c

    // Lies in a subfolder, so a save that moved the starting folder to its target would be caught
    // by the last expectation of this test.
    const std::string target = dir / "out/mod.lod";
    dialogs.Answer = [&](TFileDialog& dialog) {
        dialog.FileName = QString::fromStdString(target);
        return true;
    };
    Click("Button3");
    ASSERT_EQ(dialogs.Shown.size(), 2u);
    // A copy, not a reference: the later click adds to Shown, and a growing vector may move its
    // elements.
    const TFileDialog save = dialogs.Shown[1];
    EXPECT_EQ(save.Title, "Save As");
    EXPECT_EQ(save.Kind, TFileDialog::TKind::Save);
    EXPECT_EQ(save.FilterIndex, 2);
    EXPECT_EQ(save.DefaultExt, ".lod");
    EXPECT_EQ(save.InitialDir, QString::fromStdString(dir.Path() + "/"));
    EXPECT_EQ(save.FileName, "");
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(NamesIn(target), (std::vector<std::string>{"b", "d"}));

    // Cancelled: nothing runs, and the first folder stays.
    std::filesystem::remove(target);
    // The target was removed above, so its absence after the next click shows that the cancelled
    // dialog wrote nothing.
    Edit2().setText(QString::fromStdString(modified));
    // With no callback set, FakeDialogs returns false, which the window takes as a cancel.
    dialogs.Answer = {};
    Click("Button3");
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(dialogs.Shown[2].InitialDir, save.InitialDir);
}

TEST_F(WindowTest, EditingAPathEmptiesTheListAndEnterInAPathCompares) {
    WritePair();
    Open();
    TypePaths();
    // Return here and Enter further down are different key codes, the main key and the one on the
    // keypad, and both have to press Compare.
    QTest::keyClick(&Edit2(), Qt::Key_Return);
    ASSERT_EQ(Entries(), (QStringList{"b", "c", "d"})) << "Enter pressed Compare";
    // One more letter and back: the list went with the first edit, and
    // Compare makes it again rather than finding it fresh.
    Edit1().setText(QString::fromStdString(original + "x"));
    EXPECT_TRUE(Entries().isEmpty()) << "nothing left of the old archives to open";
    QTest::keyClick(&Edit1(), Qt::Key_Return);
    EXPECT_TRUE(errors.empty()) << "Compare is off for a path that names no file, and Enter does nothing";
    Edit1().setText(QString::fromStdString(original));
    QTest::keyClick(&Edit1(), Qt::Key_Enter);
    EXPECT_EQ(Entries(), (QStringList{"b", "c", "d"}));

    const std::string target = dir / "mod.lod";
    dialogs.Answer = [&](TFileDialog& dialog) {
        dialog.FileName = QString::fromStdString(target);
        return true;
    };
    List().setCurrentRow(1);
    QTest::keyClick(&List(), Qt::Key_Delete);  // c
    Click("Button3");
    auto& note = Child<QLabel>("NoteLabel");
    // Three entries less the deleted c make 2 files. The whole path is required in the tooltip,
    // while the visible text is checked by its start alone.
    EXPECT_EQ(note.toolTip(), QString::fromStdString("Wrote 2 files to " + target));
    EXPECT_TRUE(note.text().startsWith("Wrote 2 files to ")) << note.text().toStdString();
    Edit2().setText(QString());
    EXPECT_EQ(note.toolTip(), "") << "the note goes with the list";
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, ArchivesOfAVersionNoRowHoldsCompareAndExportWithTheirHeader) {
    const ForeignHeader header{"chapter", MapRecords::Long, 8, TKtLodRowChoice::ByMapRecords};
    WriteFileBytes(original, ForeignLod(header));
    ByteBuilder changed;
    // Patching one byte in place keeps the sizes equal, so the map can be listed only because its
    // contents were compared. The original has to be on disk before this line, as the changed
    // archive is built from it.
    changed.Raw(ReadFileBytes(original)).PatchBytes(ReadFileBytes(original).size() - 1, {0x42});  // the map's last byte
    WriteFileBytes(modified, changed.Build());
    Open();
    TypePaths();
    Click("Button1");
    EXPECT_EQ(Entries(), (QStringList{"d01.blv"}));
    const std::string target = dir / "mod.lod";
    dialogs.Answer = [&](TFileDialog& dialog) {
        dialog.FileName = QString::fromStdString(target);
        return true;
    };
    Click("Button3");
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(NamesIn(target), (std::vector<std::string>{"d01.blv"}));
    // The export keeps the start of the original byte for byte, though its version is one that no
    // row holds.
    EXPECT_EQ(Slice(ReadFileBytes(target), 0, 276), Slice(ReadFileBytes(original), 0, 276));

    // a directory no row has: what the header says, and what is known
    const std::string unknown = dir / "chapters.lod";
    // The directory name differs from the known chapter by one letter, so a match on the beginning
    // of the name would wrongly accept this archive.
    WriteFileBytes(unknown, NewLod(kForeignVersion, "chapters", {}));
    Edit1().setText(QString::fromStdString(unknown));
    Click("Button1");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_TRUE(
        details[0].endsWith("Its header gives version \"QVMod 2.1\" and directory \"chapters\", and no type of "
                            "LOD archive has that directory: the known ones are bitmaps, icons, sprites, "
                            "sprites08, maps, chapter and language."))
        << details[0].toStdString();
}

TEST_F(WindowTest, AFileShorterThanItsHeaderIsToldInTheCommandLinesWords) {
    WritePair();
    // An empty file still counts as a file, so Compare is on and the failure comes from reading
    // the header.
    WriteFileBytes(original, {});
    Open();
    TypePaths();
    Click("Button1");
    // The comparer's library raises the platform's "Stream read error"; the
    // box gives the numbers, as vantelm list and packfill do.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Failed to read 92 bytes at offset 0.");
    EXPECT_TRUE(details[0].startsWith(QString::fromStdString("File: " + original))) << details[0].toStdString();
}

TEST_F(WindowTest, SaveDialogFilterFollowsTheModifiedExtension) {
    WritePair();
    // The upper case extension checks that the choice ignores case: filter 3 and a lower case
    // .snd, where the .lod archive above gets filter 2.
    const std::string sound = dir / "m.SND";
    std::filesystem::copy_file(modified, sound);
    Open();
    TypePaths();
    Edit2().setText(QString::fromStdString(sound));
    // No comparison was run before and no answer is set, so the dialog opens on the paths alone
    // and is then cancelled; what it was shown with is all that counts.
    Click("Button3");
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].FilterIndex, 3);
    EXPECT_EQ(dialogs.Shown[0].DefaultExt, ".snd");
}

TEST_F(WindowTest, AnErrorIsShownWithAFullStopAndTheWindowStaysUsable) {
    WritePair();
    // Long enough that the header can be read in full, so the error is about what the file holds
    // and not about a short read as in the empty file's test.
    WriteFileBytes(original, TextBytes("not an archive at all, long enough to hold a header...................."
                                       "..........................................................."));
    Open();
    TypePaths();
    Click("Button1");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].endsWith('.')) << errors[0].toStdString();
    // Below it: which file, and that it is no archive of the kind chosen.
    EXPECT_TRUE(details[0].startsWith(QString::fromStdString("File: " + original +
                                                             "\nNot a LOD archive, the kind "
                                                             "its extension chooses")))
        << details[0].toStdString();
    EXPECT_TRUE(Child<QProgressBar>("ProgressBar1").isHidden());
    EXPECT_TRUE(Button("Button1").isEnabled());
    // Copy List must still reach the clipboard after the failed comparison.
    Click("Button2");
    EXPECT_EQ(clipboard.Texts.size(), 1u);
}

TEST_F(WindowTest, SettingsAreReadAtStartAndWrittenAtCloseKeepingOtherKeys) {
    WritePair();
    // Has to be written before Open. The extra key and the second section are there to be found
    // again after the close.
    WriteFileBytes(settings, TextBytes("[General]\r\nOriginal File=" + original + "\r\nModified File=" + modified +
                                       "\r\nTheme=dark\r\n[Other]\r\nx=1\r\n"));
    Open();
    EXPECT_EQ(Edit1().text(), QString::fromStdString(original));
    EXPECT_EQ(Edit2().text(), QString::fromStdString(modified));
    EXPECT_TRUE(Button("Button1").isEnabled());
    Edit2().setText(QStringLiteral("C:\\Work\\data.lod"));
    Edit1().setText("");
    form->show();
    EXPECT_TRUE(form->close());
    // Both paths are rewritten in their old places, the emptied one as a key without a value and
    // the backslashes as typed. Theme and the section Other survive, with two blank lines now
    // between the sections.
    EXPECT_EQ(FileText(settings),
              "[General]\r\nOriginal File=\r\nModified File=C:\\Work\\data.lod\r\nTheme=dark\r\n"
              "\r\n\r\n[Other]\r\nx=1\r\n");
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, AnUnwritableSettingsFileIsShownAndTheWindowStillCloses) {
    // A folder in the file's place can't be opened for writing by anybody, root included, whereas
    // a read-only file would not stop root.
    std::filesystem::create_directory(settings);
    Open();
    form->show();
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    // The list is compared whole, so the failed write is reported once and the start, which met
    // the same folder, reported nothing.
    EXPECT_EQ(errors, (std::vector<QString>{QString::fromStdString("Unable to write to " + settings + ".")}));
}

// Many files that all differ, so the list shows how far a run got.
void WriteLongPair(const std::string& original, const std::string& modified, int files) {
    // Both sides get the same names and sizes, and the seeds i and i + 1000 don't meet for the few
    // files used here, so a run left alone lists as many entries as there are files.
    std::vector<StoredFile> before, after;
    for (int i = 0; i < files; ++i) {
        const std::string name = "f" + std::to_string(i);
        before.push_back({name, PatternBytes(100, static_cast<uint32_t>(i))});
        after.push_back({name, PatternBytes(100, static_cast<uint32_t>(i + 1000))});
    }
    WriteFileBytes(original, OldLod(before));
    WriteFileBytes(modified, OldLod(after));
}

TEST_F(WindowTest, ClosingDuringAComparisonStopsItAfterTheCurrentFileAndSavesTheSettings) {
    WriteLongPair(original, modified, 50);
    Open();
    TypePaths();
    form->show();
    // Nothing handles events between here and the click, so the close arrives while the comparison
    // is processing messages. The one entry out of 50 shows that the file in hand was finished and
    // the next not begun.
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    Click("Button1");
    EXPECT_EQ(List().count(), 1);
    EXPECT_TRUE(form->Terminated());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(Child<QProgressBar>("ProgressBar1").isHidden());
    EXPECT_NE(FileText(settings).find("Modified File=" + modified + "\r\n"), std::string::npos);
}

TEST_F(WindowTest, DuringAComparisonCompareDoesNothingAndAnExportIsRefused) {
    WriteLongPair(original, modified, 20);
    Open();
    TypePaths();
    // Gives a usable target, so a missing mod.lod at the end means the export was refused and not
    // that a dialog was cancelled.
    dialogs.Answer = [&](TFileDialog& dialog) {
        dialog.FileName = QString::fromStdString(dir / "mod.lod");
        return true;
    };
    int nested = 0;
    QTimer::singleShot(0, form.get(), [&] {
        ++nested;
        Click("Button1");
        Click("Button3");
    });
    Click("Button1");
    // Makes sure the inner clicks came during the run. After that, 20 entries and a single error
    // show that Compare did nothing at all and that the error is the export's.
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(List().count(), 20);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains("still running")) << errors[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(dir / "mod.lod"));
}

}  // namespace
}  // namespace vantelm::test
