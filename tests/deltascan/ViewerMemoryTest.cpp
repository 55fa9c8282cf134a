// The comparer's viewer on a file whose record unpacks to gigabytes, on
// both sides, stays within 256 MB above the window's own, as the browser's
// preview does. One process a case: the peak resident size is its own.
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <iostream>

#include "deltascan/ViewerWindow.h"
#include "tests/deltascan/WindowKit.h"
#include "tests/kit/PeakMemory.h"
#include "tests/kit/PreviewBombs.h"
#include "viewing/SpritePalette.h"

namespace vantelm::test {
namespace {

constexpr int64_t kBoundKiB = 256 * 1024;

class SilentOpener : public TUrlOpener {
public:
    bool Open(const QUrl&) override { return true; }
};

class ViewerMemoryTest : public WindowTest, public ::testing::WithParamInterface<PreviewKind> {
protected:
    // The viewer on name in both archives, shown and drawn.
    TViewerWindow& ShowViewer(const std::string& name, const std::string& from, const std::string& to) {
        TViewerWindow& viewer = *OpenViewer({dialogs, palettes, opener}, name, -1, from, to, form.get());
        viewer.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        QCoreApplication::processEvents();  // laid out and shown
        viewer.grab();
        return viewer;
    }

    TSpritePaletteChoice palettes;
    SilentOpener opener;
};

TEST_P(ViewerMemoryTest, BothSidesStayUnder256MbAboveTheWindowsOwn) {
    const PreviewBomb small = MakePreviewBomb(GetParam(), false);
    const PreviewBomb bomb = MakePreviewBomb(GetParam(), true);
    const std::string smallPath = dir / ("small-" + small.fileName);
    const std::string originalPath = dir / ("original-" + bomb.fileName);
    const std::string modifiedPath = dir / ("modified-" + bomb.fileName);
    WriteFileBytes(smallPath, small.archive);
    WriteFileBytes(originalPath, bomb.archive);
    WriteFileBytes(modifiedPath, bomb.archive);
    Open();
    ShowViewer(small.entry, smallPath, smallPath);  // the window's own, with a viewer of the same kind

    const PeakWatch watch;
    QElapsedTimer clock;
    clock.start();
    TViewerWindow& viewer = ShowViewer(bomb.entry, originalPath, modifiedPath);
    const int64_t rose = watch.RoseKiB();
    std::cout << "viewer of the " << bomb.label << " on both sides (" << bomb.unpacked / (1024 * 1024)
              << " MiB unpacked each): " << rose / 1024 << " MB above the window's own, in " << clock.elapsed()
              << " ms\n";
    EXPECT_LT(rose, kBoundKiB);
    EXPECT_TRUE(errors.empty());
    QString summary;
    for (const QLabel* label : viewer.findChildren<QLabel*>())
        if (label->accessibleName() == "About the file") summary += label->text();
    EXPECT_FALSE(summary.contains("cannot be shown")) << summary.toStdString();
    EXPECT_FALSE(summary.contains("The contents are the same")) << "only their first bytes were compared";
    const bool image =
        GetParam() == PreviewKind::Bitmap || GetParam() == PreviewKind::Sprite || GetParam() == PreviewKind::OldImage;
    EXPECT_EQ(summary.contains("shown at 1/"), image) << summary.toStdString();
    EXPECT_EQ(summary.contains("Only the pixels shown are compared"), image) << summary.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ViewerMemoryTest, ::testing::ValuesIn(kPreviewKinds),
                         [](const auto& info) { return MakePreviewBomb(info.param, false).label; });

}  // namespace
}  // namespace vantelm::test
