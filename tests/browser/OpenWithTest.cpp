// Open With headless: the desktop's program a fake that the test plays,
// editing the file the window wrote and saving it.
#include <QTest>

#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/OpenByExtension.h"
#include "desktop/WindowParts.h"
#include "tests/browser/BrowserKit.h"

namespace vantelm::test {
namespace {

class OpenWithTest : public BrowserTest {
protected:
    std::string WriteArchive() {
        const std::string path = dir / "texts.lod";
        WriteFileBytes(path, NewLod("QVVI", "bitmaps",
                                    {{"pic", BitmapRecord("pic", {1, 0}, 10)}, {"readme", Bytes{'h', 'i', '\n'}}}));
        return path;
    }
};

TEST_F(OpenWithTest, ASaveWithOtherContentIsOfferedBackAndTheSameContentChangesNothing) {
    const std::string path = WriteArchive();
    Open(path);
    SelectRows({1});
    // Enter on the list, as a double click.
    QTest::keyClick(&window->Table(), Qt::Key_Return);
    ASSERT_EQ(opener.Opened.size(), 1);
    const std::string opened = PathBytes(opener.Opened.front());
    EXPECT_EQ(ReadFileBytes(opened), (Bytes{'h', 'i', '\n'}));

    // Saved as it was: no question, no write.
    const Bytes before = ReadFileBytes(path);
    WriteFileBytes(opened, Bytes{'h', 'i', '\n'});
    window->CheckEditedFiles();
    EXPECT_TRUE(questions.Questions.isEmpty());
    EXPECT_EQ(ReadFileBytes(path), before);

    // Edited and saved: asked once, and a yes adds it back in its place.
    WriteFileBytes(opened, Bytes{'h', 'e', 'y', '\n'});
    window->CheckEditedFiles();
    ASSERT_EQ(questions.Questions.size(), 1);
    EXPECT_TRUE(questions.Questions.front().startsWith("readme.qvrawdata was saved in another program."))
        << questions.Questions.front().toStdString();
    EXPECT_EQ(StoredBytesOf(path, "readme"), (Bytes{'h', 'e', 'y', '\n'}));
    EXPECT_EQ(window->Model().rowCount(), 2);
    window->CheckEditedFiles();
    EXPECT_EQ(questions.Questions.size(), 1);

    // A no keeps the archive, and the same save is not asked about again.
    questions.Yes = false;
    WriteFileBytes(opened, Bytes{'n', 'o'});
    window->CheckEditedFiles();
    window->CheckEditedFiles();
    EXPECT_EQ(questions.Questions.size(), 2);
    EXPECT_EQ(StoredBytesOf(path, "readme"), (Bytes{'h', 'e', 'y', '\n'}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(OpenWithTest, AnImageGoesOutAsABitmapAndComesBackAsItsRecord) {
    const std::string path = WriteArchive();
    Open(path);
    SelectRows({0});
    Trigger("OpenWithAction");
    ASSERT_EQ(opener.Opened.size(), 1);
    EXPECT_TRUE(opener.Opened.front().endsWith("/pic.bmp")) << opener.Opened.front().toStdString();
    const Bytes record = StoredBytesOf(path, "pic");
    // Rewritten whole by the program, pixels unchanged: the keeping add leaves the record.
    const Bytes bmp = ReadFileBytes(PathBytes(opener.Opened.front()));
    WriteFileBytes(PathBytes(opener.Opened.front()), bmp);
    window->CheckEditedFiles();
    EXPECT_TRUE(questions.Questions.isEmpty());
    EXPECT_EQ(StoredBytesOf(path, "pic"), record);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace vantelm::test
