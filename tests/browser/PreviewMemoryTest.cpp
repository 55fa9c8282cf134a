// The preview of a file whose record unpacks to gigabytes (the browser
// shows the first file as it opens an archive) stays within 256 MB above
// the window's own, and says what of the record it shows; a long sound
// still plays whole. One process a case: the peak resident size is the
// process's own.
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <iostream>

#include "browser/EntryPreview.h"
#include "display/TextView.h"
#include "tests/browser/BrowserKit.h"
#include "tests/kit/PeakMemory.h"
#include "tests/kit/PreviewBombs.h"

namespace vantelm::test {
namespace {

constexpr int64_t kBoundKiB = 256 * 1024;

QString SummaryOf(const QWidget& preview) {
    for (const QLabel* label : preview.findChildren<QLabel*>())
        if (label->accessibleName() == "About the file") return label->text();
    return {};
}

class PreviewMemoryTest : public BrowserTest, public ::testing::WithParamInterface<PreviewKind> {};

TEST_P(PreviewMemoryTest, StaysUnder256MbAboveTheWindowsOwnAndSaysWhatItShows) {
    const PreviewBomb small = MakePreviewBomb(GetParam(), false);
    const PreviewBomb bomb = MakePreviewBomb(GetParam(), true);
    const std::string smallPath = dir / ("small-" + small.fileName), bombPath = dir / bomb.fileName;
    WriteFileBytes(smallPath, small.archive);
    WriteFileBytes(bombPath, bomb.archive);
    Open(smallPath);
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();  // laid out and shown
    window->grab();                     // the window's own: a small file of the same kind previewed and drawn

    const PeakWatch watch;
    QElapsedTimer clock;
    clock.start();
    window->OpenArchive(bombPath);
    QCoreApplication::processEvents();
    window->grab();  // drawn as the screen would show it
    const int64_t rose = watch.RoseKiB();
    std::cout << "preview of the " << bomb.label << " (" << bomb.unpacked / (1024 * 1024)
              << " MiB unpacked): " << rose / 1024 << " MB above the window's own, in " << clock.elapsed() << " ms\n";
    EXPECT_LT(rose, kBoundKiB);
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();

    const TRecordSide& side = window->Preview().View().Side;
    const QString summary = SummaryOf(window->Preview());
    ASSERT_TRUE(side.Decoded()) << side.Failure;
    switch (GetParam()) {
        case PreviewKind::Bitmap:
        case PreviewKind::Sprite:
        case PreviewKind::OldImage:
            EXPECT_EQ(window->Preview().View().Kind, TRecordViewKind::Image);
            EXPECT_GT(side.Image.Step, 1);
            EXPECT_LE(int64_t{side.Image.Width} * side.Image.Height, kMostShownPixels);
            EXPECT_TRUE(summary.contains(QStringLiteral("shown at 1/%1 of its size").arg(side.Image.Step)))
                << summary.toStdString();
            break;
        case PreviewKind::Text: {
            EXPECT_EQ(window->Preview().View().Kind, TRecordViewKind::Text);
            EXPECT_EQ(side.ContentSize, bomb.unpacked);
            const auto* text = window->Preview().findChild<TTextView*>();
            ASSERT_NE(text, nullptr);
            EXPECT_LE(static_cast<size_t>(text->document()->blockCount()), kMostTextLines + 1);
            EXPECT_TRUE(summary.contains(QStringLiteral("%1 bytes; its first %2 lines are shown")
                                             .arg(bomb.unpacked)
                                             .arg(text->document()->blockCount())))
                << summary.toStdString();
            break;
        }
        case PreviewKind::Bytes:
            EXPECT_EQ(window->Preview().View().Kind, TRecordViewKind::Binary);
            EXPECT_EQ(side.ContentSize, bomb.unpacked);
            EXPECT_EQ(static_cast<int64_t>(side.Content.size()), kHeldRecordBytes);
            EXPECT_TRUE(summary.contains(QStringLiteral("%1 bytes; the first 4.0 MiB are shown").arg(bomb.unpacked)))
                << summary.toStdString();
            break;
        case PreviewKind::Sound:
            EXPECT_EQ(window->Preview().View().Kind, TRecordViewKind::Sound);
            ASSERT_TRUE(side.Sound.has_value());
            EXPECT_EQ(side.Sound->DataBytes, bomb.unpacked - 44) << "its length, read without decoding it all";
            EXPECT_TRUE(summary.contains(QStringLiteral("%1 s, PCM").arg((bomb.unpacked - 44) / 22050.0, 0, 'f', 2)))
                << summary.toStdString();
            break;
    }
}

// What the preview holds is the sound's first bytes; the player gets all of
// it, read again from the archive a piece at a time. An entry gone since
// it was shown says so.
TEST_F(BrowserTest, ALongSoundPlaysWholeThoughThePreviewHoldsOnlyItsFirstBytes) {
    const std::string path = dir / "audio.snd";
    const Bytes wave = Wave(static_cast<size_t>(2 * kHeldRecordBytes), 3);
    WriteFileBytes(path, Snd({{"boom", Compress(wave), static_cast<int32_t>(wave.size())}}, true));
    Open(path);
    ASSERT_EQ(window->Preview().View().Kind, TRecordViewKind::Sound);
    ASSERT_TRUE(window->Preview().View().Side.ContentCut());
    ASSERT_TRUE(window->Preview().PlaySound());
    ASSERT_EQ(opener.Opened.size(), 1);
    EXPECT_EQ(ReadFileBytes(opener.Opened[0].toStdString()), wave);

    WriteFileBytes(path, Snd({{"other", Compress(wave), static_cast<int32_t>(wave.size())}}, true));
    EXPECT_THROW(window->Preview().PlaySound(), Exception);
    EXPECT_EQ(opener.Opened.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PreviewMemoryTest, ::testing::ValuesIn(kPreviewKinds),
                         [](const auto& info) { return MakePreviewBomb(info.param, false).label; });

}  // namespace
}  // namespace vantelm::test
