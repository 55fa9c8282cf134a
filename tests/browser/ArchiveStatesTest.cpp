// The browser on archives that are not as they should be: read-only, or
// cut short, and what the list does when its rows change under it.
#include <sys/stat.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "browser/EntryPreview.h"
#include "controls/KtSpinEdit.h"
#include "tests/browser/BrowserKit.h"
#include "tests/kit/ReadOnlyFile.h"

namespace vantelm::test {
namespace {

// Drives the browser window over archives of ten files and reads back what a user would see:
// title, status, enabled actions, rows, preview and messages. WriteTexts makes the archive, Open
// loads it, and the tests then select rows and trigger actions as a user does. The messages gather
// in errors, details and questions.Warnings for the length of a test, so the expected counts
// include what earlier steps raised.
class ArchiveStatesTest : public BrowserTest {
protected:
    // Ten text files "file0.txt" to "file9.txt" of 1000 bytes each.
    std::string WriteTexts(const std::string& name = "texts.lod") {
        std::vector<StoredFile> files;
        // Each file repeats a letter of its own, from 'a' in file0.txt to 'j' in file9.txt.
        for (int i = 0; i < 10; ++i) files.push_back({"file" + std::to_string(i) + ".txt", Bytes(1000, 'a' + i)});
        const std::string path = dir / name;
        WriteFileBytes(path, NewLod("QVVI", "chapter", files));
        return path;
    }
    // The name must be the object name of an action in the window, as the result is dereferenced
    // at once.
    QAction& Action(const char* name) { return *window->findChild<QAction*>(QString::fromLatin1(name)); }
    QString Status() const { return window->StatusText(); }
};

TEST_F(ArchiveStatesTest, AReadOnlyArchiveOpensWithItsWriteActionsOffAndAFailedWriteGivesTheFileAndTheWayOut) {
    const std::string path = WriteTexts();
    Open(path);
    SelectRows({0});
    ASSERT_TRUE(Action("DeleteAction").isEnabled());
    {
        // Made read-only after it was opened: the write fails, and says why.
        const ReadOnlyFile readOnly(path);
        // Root may write whatever the permission bits say, so the failure could not be brought
        // about and the test is skipped.
        if (!readOnly.Holds()) GTEST_SKIP() << "cannot give up root's rights here";
        const Bytes before = ReadFileBytes(path);
        Trigger("DeleteAction");
        // An assertion that ends the test, because details[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(details[0].startsWith(QString::fromStdString("File: " + path + "\n"))) << details[0].toStdString();
        EXPECT_TRUE(details[0].contains("The archive cannot be written: make it and its folder writable"))
            << details[0].toStdString();
        EXPECT_EQ(ReadFileBytes(path), before);
        // Read again after the failed write: now it is known to be read-only.
        EXPECT_EQ(window->windowTitle(), "texts.lod (read-only) - Vantelm");

        Open(path);
        EXPECT_EQ(window->windowTitle(), "texts.lod (read-only) - Vantelm");
        EXPECT_TRUE(Status().contains("read-only: Add, Delete and Compact are off")) << Status().toStdString();
        SelectRows({0});
        for (const char* name : {"AddAction", "DeleteAction", "CompactAction"}) {
            EXPECT_FALSE(Action(name).isEnabled()) << name;
            EXPECT_TRUE(Action(name).toolTip().endsWith("the archive is read-only")) << name;
        }
        EXPECT_TRUE(Action("ExtractAction").isEnabled()) << "reading still works";
        const std::string other = dir / "file0.txt";
        // Called directly, since the action is off: the window itself must refuse as well. No
        // file0.txt was written to the directory, yet the message is about the archive, not about
        // a missing file.
        Guarded([&] { window->AddFiles({QString::fromStdString(other)}); });
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[1], "The archive is read-only: no file was added.");
        EXPECT_TRUE(details[1].contains("The archive cannot be written")) << details[1].toStdString();
        EXPECT_EQ(ReadFileBytes(path), before);
    }
    // The read-only guard has ended with its block. Reload has to look at the file's rights again
    // instead of keeping what it found before.
    window->Reload();
    EXPECT_EQ(window->windowTitle(), "texts.lod - Vantelm") << "writable again";
    EXPECT_TRUE(Action("CompactAction").isEnabled());
}

TEST_F(ArchiveStatesTest, ACutArchiveSaysOnceOnOpeningWhichFilesAreCut) {
    const std::string whole = WriteTexts();
    const Bytes bytes = ReadFileBytes(whole);
    // The data of the files ends the archive, 1000 bytes each, so taking 2500 off the end removes
    // file9 and file8 whole and the last 500 bytes of file7.
    const std::string path = dir / "cut.lod";
    // Cut inside file7.txt's data: file7 to file9 are cut.
    WriteFileBytes(path, Slice(bytes, 0, bytes.size() - 2500));
    Open(path);
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    // A warning and not an error: the archive opens all the same, with its whole files usable.
    ASSERT_EQ(questions.Warnings.size(), 1);
    const QString said = questions.Warnings[0];
    EXPECT_TRUE(
        said.contains(QStringLiteral("The archive ends at byte %1, before the data its table describes (to byte %2): "
                                     "3 of 10 files are cut: file7.txt, file8.txt, file9.txt")
                          .arg(bytes.size() - 2500)
                          .arg(bytes.size())))
        << said.toStdString();
    EXPECT_TRUE(Status().contains("3 of 10 files are cut")) << Status().toStdString();
    // Rows 7 and 6 are the two sides of the cut: the first file that lost data and the last one
    // that is complete.
    EXPECT_EQ(window->Filter().index(7, TArchiveModel::Kind).data().toString(), "unreadable");
    EXPECT_TRUE(window->Filter().index(7, 0).data(Qt::ToolTipRole).toString().startsWith("Cannot be read: cut: "));
    EXPECT_EQ(window->Filter().index(6, TArchiveModel::Kind).data().toString(), "raw");

    SelectRows({9});
    EXPECT_EQ(window->Preview().View().Kind, TRecordViewKind::Binary) << "nothing shown";
    SelectRows({6});
    EXPECT_EQ(window->Preview().View().Kind, TRecordViewKind::Text) << "the files before the cut show";
    window->Reload();
    EXPECT_EQ(questions.Warnings.size(), 1) << "once, not on every reading";
    EXPECT_TRUE(errors.empty());
}

TEST_F(ArchiveStatesTest, OpeningAnotherArchiveClearsTheFilterAndTheColumnsFitTheRowsShown) {
    Open(WriteTexts());
    window->show();
    auto& filter = *window->findChild<QLineEdit*>("FilterEdit");
    filter.setText("nothing matches this");
    // Waits with the event loop running, as the filter need not have taken effect when setText
    // returns.
    QTRY_COMPARE(window->Filter().rowCount(), 0);
    window->OpenArchive(WriteTexts("other.lod"));
    EXPECT_EQ(filter.text(), "");
    EXPECT_EQ(window->Filter().rowCount(), 10);

    // Read again while the filter shows nothing, then widened: the columns
    // fit the rows shown, not the empty list.
    QHeaderView& header = *window->Table().horizontalHeader();
    // Measured while all ten rows show, as the width to come back to at the end.
    const int packing = header.sectionSize(TArchiveModel::Packing);
    filter.setText("nothing matches this");
    QTRY_COMPARE(window->Filter().rowCount(), 0);
    // Read with no row shown, so columns fitted now would fit nothing; clearing the filter must
    // fit them again.
    window->Reload();
    filter.clear();
    QTRY_COMPARE(window->Filter().rowCount(), 10);
    QTRY_VERIFY(!window->Table().isColumnHidden(TArchiveModel::Kind));
    EXPECT_TRUE(window->Table().isColumnHidden(TArchiveModel::Sides)) << "no file fills it";
    EXPECT_EQ(header.sectionSize(TArchiveModel::Packing), packing);
    window->close();
}

TEST_F(ArchiveStatesTest, AfterADeleteTheNextRowIsSelectedSoThatTheKeysGoOn) {
    Open(WriteTexts());
    // Column -1 turns sorting off, so the rows stand in the archive's order and row 3 is
    // file3.txt.
    window->Table().sortByColumn(-1, Qt::AscendingOrder);
    SelectRows({3, 4});
    Trigger("DeleteAction");
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    // Without file3 and file4, row 3 is file5.txt, the first file behind those deleted.
    ASSERT_EQ(window->SelectedEntries().size(), 1u);
    EXPECT_EQ(window->SelectedEntries()[0].Name, "file5.txt");
    EXPECT_TRUE(window->Preview().View().Side.Present) << "the selected file is shown";
    // Eight files are left, so row 7 is file9.txt, the last. Nothing follows it, and the selection
    // has to step back to file8.txt.
    SelectRows({7});
    Trigger("DeleteAction");
    ASSERT_EQ(window->SelectedEntries().size(), 1u);
    EXPECT_EQ(window->SelectedEntries()[0].Name, "file8.txt") << "the last one, now the row before";
    // Deletes file8.txt with no selection made by the test in between, as pressing the key again
    // would.
    Trigger("DeleteAction");
    EXPECT_TRUE(Action("DeleteAction").isEnabled()) << "Delete goes on";
}

}  // namespace
}  // namespace vantelm::test
