// The viewers deltascan opens on listed files.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "deltascan/SpritePalette.h"
#include "deltascan/ViewerWindow.h"
#include "tests/kit/Bytes.h"
#include "tests/window/WindowKit.h"

namespace vantelm::test {
namespace {

// Finds viewers at any depth below the form, hidden ones too. A closed viewer is still counted
// until its deferred deletion has run, hence Settle before counting again.
QList<TViewerWindow*> Viewers(QWidget& form) { return form.findChildren<TViewerWindow*>(); }

// The label is known by its accessible name; without one the text is empty, so the expectations on
// it fail rather than crash.
QString Summary(TViewerWindow& viewer) {
    for (QLabel* label : viewer.findChildren<QLabel*>())
        if (label->accessibleName() == "About the file") return label->text();
    return {};
}

QString ZoomText(TViewerWindow& viewer) {
    auto* zoom = viewer.findChild<QComboBox*>();
    return zoom == nullptr ? QString() : zoom->currentText();
}

// Runs the pending deleteLater calls now, as no event loop does it between the steps of a test.
void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST_F(WindowTest, EnterOrDoubleClickOpensIndependentViewersThatCloseWithTheWindow) {
    WritePair();
    Open();
    TypePaths();
    Click("Button1");
    ASSERT_EQ(Entries(), (QStringList{"b", "c", "d"}));
    form->show();  // a double click needs the list laid out

    // The path box no longer names a file, yet the viewers must open: they go by the paths that
    // were compared.
    Edit1().setText("edited after the comparison");
    List().setCurrentRow(0);
    QTest::keyClick(&List(), Qt::Key_Return);
    ASSERT_EQ(Viewers(*form).size(), 1);
    // Row 2 is "d". The rectangle is in viewport coordinates, so the mouse events go to the
    // viewport and not to the list itself.
    const QRect d = List().visualItemRect(List().item(2));
    // QTest's double click sends no press before it, which a view wants.
    QTest::mousePress(List().viewport(), Qt::LeftButton, Qt::NoModifier, d.center());
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, Qt::NoModifier, d.center());
    ASSERT_EQ(Viewers(*form).size(), 2);
    TViewerWindow& changed = *Viewers(*form)[0];
    TViewerWindow& added = *Viewers(*form)[1];
    EXPECT_EQ(changed.windowTitle(), "b - Vantelm");
    EXPECT_TRUE(Summary(changed).contains("First difference at offset")) << Summary(changed).toStdString();
    EXPECT_EQ(changed.findChildren<QPlainTextEdit*>().size(), 2) << "both sides' bytes";
    EXPECT_EQ(added.windowTitle(), "d - Vantelm");
    EXPECT_TRUE(Summary(added).startsWith("A new file: only the modified side is shown."));
    EXPECT_EQ(added.findChildren<QPlainTextEdit*>().size(), 1);

    // Independent of the list, and of the files once open.
    List().clear();
    std::remove(modified.c_str());
    EXPECT_EQ(Viewers(*form).size(), 2);

    // Escape closes the viewer it is sent to, and the other must stay open.
    QTest::keyClick(&added, Qt::Key_Escape);
    Settle();
    ASSERT_EQ(Viewers(*form).size(), 1);
    EXPECT_TRUE(Viewers(*form)[0]->isVisible());

    // The form is closed but not destroyed, so it can still be asked for its viewers.
    form->close();
    Settle();
    EXPECT_TRUE(Viewers(*form).isEmpty());
    EXPECT_TRUE(errors.empty());
}

// Name field, then the 32-byte header of a 2 x 1 bitmap record, its pixels
// and palette (entry 1 is (red, 0, 0)).
Bytes Bitmap(const Bytes& pixels, uint8_t red, int32_t unpacked = 0) {
    // The fields from the first I32 to the last come to 32 bytes. The palette is 3 + 1 + 764 = 768
    // bytes, 256 entries of three, with red as the first byte of entry 1. With unpacked at 0 the
    // pixels are stored as they are.
    return ByteBuilder().Name("pic", 16).I32(2).I32(static_cast<int32_t>(pixels.size())).U16(2).U16(1)
        .Zeros(12).I32(unpacked).I32(0).Raw(pixels).Zeros(3).U8(red).Zeros(764).Build();
}

TEST_F(WindowTest, ImageViewerZoomsByKeyAndMarksPixelsAndABrokenRecordSaysWhy) {
    const Bytes packed = Compress({1, 1});
    // The two versions of "pic" differ in both pixels, each in its own way: the first keeps index
    // 1 while that entry's red goes from 10 to 11, the second goes from index 0 to 1.
    WriteFileBytes(original, NewLod("QVVI", "bitmaps", {{"pic", Bitmap({1, 0}, 10)}, {"bad", Bitmap({0, 0}, 0)}}));
    // "bad" claims one byte more than its packed pixels unpack to.
    WriteFileBytes(modified, NewLod("QVVI", "bitmaps", {{"pic", Bitmap({1, 1}, 11)}, {"bad", Bitmap(packed, 0, 3)}}));
    Open();
    TypePaths();

    TSpritePaletteChoice palettes;
    TViewerWindow& pic = *OpenViewer({dialogs, palettes}, "pic", original, modified, form.get());
    // The zoom keys are the window's shortcuts: it must be the active one.
    pic.show();
    pic.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pic));
    EXPECT_EQ(ZoomText(pic), "1x");
    QTest::keyClick(&pic, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(ZoomText(pic), "2x");
    QTest::keyClick(&pic, Qt::Key_Plus, Qt::ControlModifier);
    // Fit is one of the steps the key walks through, two above 2x.
    QTest::keyClick(&pic, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(ZoomText(pic), "Fit");
    // Back to 1x also matters below, where the pixmap is expected to be 2 x 1, one pixel for each
    // of the record's.
    QTest::keyClick(&pic, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(ZoomText(pic), "1x");

    auto* marks = pic.findChild<QCheckBox*>();
    ASSERT_NE(marks, nullptr);
    EXPECT_TRUE(marks->isEnabled());
    marks->setChecked(true);
    QLabel* image = nullptr;
    for (QLabel* label : pic.findChildren<QLabel*>())
        if (label->accessibleName() == "Modified image") image = label;
    ASSERT_NE(image, nullptr);
    const QImage shown = image->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(2, 1));
    // Without marks both pixels would be exactly (11, 0, 0), as both modified pixels have index 1,
    // so any other colour shows that a mark was drawn.
    EXPECT_NE(shown.pixel(0, 0), qRgb(11, 0, 0)) << "marked: the colour of index 1 changed";
    EXPECT_NE(shown.pixel(1, 0), qRgb(11, 0, 0)) << "marked: another index";
    EXPECT_TRUE(Summary(pic).contains("bitmap, 2 x 1, 1 level")) << Summary(pic).toStdString();

    // Only the modified "bad" is damaged. The viewer must open all the same and give the reason in
    // its summary.
    TViewerWindow& bad = *OpenViewer({dialogs, palettes}, "bad", original, modified, form.get());
    EXPECT_TRUE(Summary(bad).startsWith("The modified file cannot be shown: ")) << Summary(bad).toStdString();
    EXPECT_TRUE(errors.empty()) << "shown in the viewer, not in an error box";
}

// A 1 x 1 sprite of index 1 drawn with palette 1.
Bytes Sprite() {
    ByteBuilder sprite;
    sprite.Name("s", 16).U16(1).U16(1).I32(1).U16(0).U16(1).U32(1);
    sprite.U16(0).U16(0).U32(0);
    return sprite.Raw(Compress({1})).Build();
}

TEST_F(WindowTest, SpriteViewerSaysWhichPaletteItDrawsWith) {
    // The original archive has no entry "s", so the sprite is a new file and only the modified
    // side has one to draw.
    WriteFileBytes(original, NewLod("QVVI", "sprites", {}));
    WriteFileBytes(modified, NewLod("QVVI", "sprites", {{"s", Sprite()}}));
    // The one bitmaps archive beside them; pal001's entry 1 is (9, 0, 0).
    const Bytes palette = ByteBuilder().Name("pal001", 16).Zeros(32).Zeros(3).U8(9).Zeros(764).Build();
    WriteFileBytes(dir / "bitmaps.lod", NewLod("QVVI", "bitmaps", {{"pal001", palette}}));
    Open();

    TSpritePaletteChoice palettes;
    TViewerWindow& sprite = *OpenViewer({dialogs, palettes}, "s", original, modified, form.get());
    // No archive has been picked yet: the palette is found without asking.
    EXPECT_TRUE(Summary(sprite).contains("Sprite palette: pal001 from bitmaps.lod")) << Summary(sprite).toStdString();

    // A picked archive that cannot be read: a grey ramp, and why.
    dialogs.Answer = [this](TFileDialog& dialog) {
        dialog.FileName = QString::fromStdString(dir / "missing.lod");
        return true;
    };
    // Presses every button of the viewer, the one that asks for an archive among them.
    for (QPushButton* button : sprite.findChildren<QPushButton*>()) button->click();
    // The summary must be rewritten in the open viewer, still naming the palette the sprite asks
    // for.
    EXPECT_TRUE(Summary(sprite).contains("pal001 cannot be read")) << Summary(sprite).toStdString();
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace vantelm::test
