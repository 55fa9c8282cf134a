// Files dropped on deltascan's path edits.
#include "tests/deltascan/WindowKit.h"
#include "tests/kit/Drops.h"

namespace vantelm::test {
namespace {

TEST_F(WindowTest, AFileDroppedOnAnEditBecomesItsWholePathAndTheButtonsFollow) {
    WritePair();
    Open();
    Edit1().setText(QString::fromStdString(original));
    Edit2().setText("typed before");

    const DropOutcome outcome = DropFiles(Edit2(), {QString::fromStdString(modified)});
    EXPECT_TRUE(outcome.EnterAccepted);
    EXPECT_TRUE(outcome.DropAccepted);
    EXPECT_EQ(Edit2().text(), QString::fromStdString(modified)) << "the whole text, not an insertion";
    EXPECT_EQ(Edit1().text(), QString::fromStdString(original));
    EXPECT_TRUE(Button("Button1").isEnabled());
    EXPECT_TRUE(Button("Button3").isEnabled());
    EXPECT_EQ(List().count(), 0) << "a drop starts no comparison";
    EXPECT_TRUE(errors.empty());

    Edit2().undo();
    EXPECT_EQ(Edit2().text(), "typed before") << "undone like typing";
}

TEST_F(WindowTest, RefusedDropsLeaveTheEditsAsTheyAre) {
    Open();
    Edit1().setText("kept");

    // Several files, or a file of another computer: taken, then refused
    // with a message.
    DropFiles(Edit1(), {"/data/one.lod", "/data/two.lod"});
    QMimeData remote;
    remote.setUrls({QUrl("https://example.org/bitmaps.lod")});
    Drop(Edit1(), remote);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].startsWith("Drop one file here, not 2")) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].contains("https://example.org/bitmaps.lod")) << errors[1].toStdString();

    // Dragged text is not taken at all: Qt's own text drop is off.
    QMimeData text;
    text.setText("/data/typed.lod");
    const DropOutcome outcome = Drop(Edit1(), text);
    EXPECT_FALSE(outcome.EnterAccepted);
    EXPECT_EQ(Edit1().text(), "kept");
    EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
}  // namespace vantelm::test
