// Copy and Paste between two browser windows and within one, New Window and
// Open Recent, headless: the clipboard a test's own, shared by the windows.
#include <QApplication>
#include <QMenu>
#include <QScopeGuard>

#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/OpenByExtension.h"
#include "browser/FileClipboard.h"
#include "browser/RecentArchives.h"
#include "tests/browser/BrowserKit.h"

namespace vantelm::test {
namespace {

// Copies entries between two windows through a clipboard held in memory, and checks the list of
// recently opened archives behind its menu. Copy leaves file URLs in the fake's Held list and
// Paste reads them from there, so a test can count or clear them between the two steps. Results
// are judged by the stored bytes of the archives on disk as well as by the status text.
class FakeFileClipboard : public TFileClipboard {
public:
    void SetFiles(const QList<QUrl>& files) override { Held = files; }
    QList<QUrl> Files() const override { return Held; }
    QList<QUrl> Held;
};

class FileActionsTest : public BrowserTest {
protected:
    std::string WriteLod(const std::string& name, const std::vector<StoredFile>& files) {
        const std::string path = dir / name;
        WriteFileBytes(path, NewLod("QVVI", "bitmaps", files));
        return path;
    }
    FakeFileClipboard clipboard;
};

TEST_F(FileActionsTest, CopyAndPasteBetweenTwoWindowsGiveTheSameStoredRecords) {
    const std::string from =
        WriteLod("from.lod", {{"pic", BitmapRecord("pic", {1, 0}, 10)}, {"readme", Bytes{'h', 'i'}}});
    const std::string to = WriteLod("to.lod", {{"other", Bytes{'o'}}});
    Open(from);
    window->SetFileClipboard(clipboard);
    // Nothing sets the clipboard on the second window, so the paste below works only if the new
    // window takes it over from this one.
    TBrowserWindow* second = window->OpenNewWindow();
    ASSERT_NE(second, nullptr);
    // Closes the second window on every way out of the test, including an early return from a
    // failed ASSERT.
    const auto closeSecond = qScopeGuard([second] { second->close(); });
    second->OpenArchive(to);

    SelectRows({0, 1});
    Trigger("CopyAction");
    EXPECT_EQ(clipboard.Held.size(), 2);
    EXPECT_TRUE(window->StatusText().startsWith("Copied 2 files")) << window->StatusText().toStdString();
    // The action is looked up in the second window itself, so the paste lands there while the copy
    // ran in the first. Its one entry and the two pasted make three.
    second->findChild<QAction*>(QStringLiteral("PasteAction"))->trigger();
    EXPECT_EQ(second->Model().rowCount(), 3);
    EXPECT_EQ(StoredBytesOf(to, "pic"), StoredBytesOf(from, "pic"));
    EXPECT_EQ(StoredBytesOf(to, "readme"), (Bytes{'h', 'i'}));
    EXPECT_EQ(second->StatusText().left(13), "Added 2 files");

    // Within one window the files are the window's own already: nothing changes.
    const Bytes before = ReadFileBytes(from);
    // The clipboard still holds the two files copied from this very archive.
    Trigger("PasteAction");
    EXPECT_EQ(ReadFileBytes(from), before);
    EXPECT_TRUE(window->StatusText().startsWith("Kept 2 files unchanged")) << window->StatusText().toStdString();

    clipboard.Held.clear();
    Trigger("PasteAction");
    EXPECT_EQ(window->StatusText(), "The clipboard holds no files to paste");
    EXPECT_TRUE(errors.empty());
}

TEST_F(FileActionsTest, OpenRecentKeepsTheLastTenNewestFirstAndOpensThem) {
    const TRecentArchives recent(dir / "settings/vantelm-browser.ini");
    std::vector<std::string> paths;
    // Twelve archives are two more than the list keeps, so the oldest have to drop out.
    for (int i = 0; i < 12; ++i) paths.push_back(WriteLod("a" + std::to_string(i) + ".lod", {{"x", Bytes{'x'}}}));
    Open();
    window->SetRecentArchives(&recent);
    for (const std::string& path : paths) window->OpenArchive(path);
    // Opening a5 again moves it to the front instead of listing it twice. The order becomes a5,
    // a11, a10, a9, a8, a7, a6, a4, a3, a2, and a1 and a0 fall off the end.
    window->OpenArchive(paths[5]);
    const std::vector<std::string> kept = recent.Paths();
    ASSERT_EQ(kept.size(), 10);
    EXPECT_EQ(kept[0], paths[5]);
    EXPECT_EQ(kept[1], paths[11]);
    EXPECT_EQ(kept[9], paths[2]);

    auto* menu = window->findChild<QMenu*>(QStringLiteral("RecentMenu"));
    ASSERT_NE(menu, nullptr);
    // Stands in for opening the menu, which emits this signal just before it shows; the entries
    // are read only after it.
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 10);
    EXPECT_EQ(menu->actions()[1]->text(), "&2 a11.lod");
    // The mnemonics run from 1 to 9, and the tenth entry takes 0 to stay a single key.
    EXPECT_EQ(menu->actions()[9]->text(), "&0 a2.lod");
    // The window holds a5 at this point, so a path of a11 afterwards proves that the entry opened
    // its archive.
    menu->actions()[1]->trigger();
    EXPECT_EQ(window->ArchivePath(), paths[11]);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace vantelm::test
