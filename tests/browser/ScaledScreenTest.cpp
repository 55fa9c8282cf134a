// The window's first size on a screen that has less room than it would
// like: 1600 x 1000 scaled by 2 leaves 800 x 500.
#include <QHeaderView>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include "browser/EntryPreview.h"
#include "desktop/ApplicationStart.h"
#include "tests/browser/BrowserKit.h"

namespace vantelm::test {
namespace {

TEST_F(BrowserTest, TheFirstSizeFitsTheScreenScaledByTwoAndTheLeastSizeStillShowsEverything) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The sizes below hold only on this screen, so the test stops when it runs on another. Qt
    // counts in scaled units: 1600 / 2 by 1000 / 2.
    ASSERT_EQ(screen->devicePixelRatio(), 2);
    const QRect room = screen->availableGeometry();
    ASSERT_EQ(room.size(), QSize(800, 500));
    const std::string path = dir / "bitmaps.lod";
    WriteFileBytes(path, NewLod("QVVI", "bitmaps", {{"pic", BitmapRecord("pic", {1, 0}, 10)}}));
    Open(path);
    // As the program places it.
    CentreOnScreen(*window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The frame counts too: size() would leave out a title bar and borders that could reach past
    // the screen.
    EXPECT_TRUE(room.contains(window->frameGeometry()))
        << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " at "
        << window->frameGeometry().x() << "," << window->frameGeometry().y();

    const QSize least = window->minimumSizeHint();
    // expandedTo takes the larger width and the larger height, so the result equals room only when
    // both fit: 900 x 400 would give 900 x 500.
    EXPECT_TRUE(room.size().expandedTo(least) == room.size()) << least.width() << "x" << least.height();
    window->resize(least);
    // Lets the layout settle at the new size before the parts are measured.
    QApplication::processEvents();
    for (const QWidget* part : {static_cast<QWidget*>(&window->Table()), static_cast<QWidget*>(&window->Preview()),
                                static_cast<QWidget*>(window->statusBar())})
        EXPECT_TRUE(part->isVisible() && part->width() > 0 && part->height() > 0) << part->objectName().toStdString();
    // The viewport is the area of the rows alone, without the column header.
    EXPECT_GE(window->Table().viewport()->height(), 3 * window->Table().verticalHeader()->defaultSectionSize())
        << "a few rows of the list";
}

}  // namespace
}  // namespace vantelm::test
