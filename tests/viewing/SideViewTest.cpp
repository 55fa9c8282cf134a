// One record shown on its own, as the browser's preview shows it: which
// display it takes, and a text's lines, none of them marked.
#include <gtest/gtest.h>

#include "tests/kit/Archives.h"
#include "tests/kit/Bytes.h"
#include "viewing/RecordReading.h"
#include "viewing/SideView.h"

namespace vantelm::test {
namespace {

const TKtEntryContext kBitmaps{TKtArchiveFamily::Lod, 1, 16};
const TKtEntryContext kSounds{TKtArchiveFamily::Snd, 0, 40};

// Name field, then the 32-byte header of a data record holding content
// (packed when unpacked is not 0).
Bytes DataRecord(const Bytes& content, int32_t unpacked = 0) {
    ByteBuilder record;
    record.Name("r", 16).I32(0).I32(static_cast<int32_t>(content.size())).U16(0).U16(0).Zeros(12).I32(unpacked).I32(0);
    return record.Raw(content).Build();
}

TRecordSide Side(const TKtEntryContext& context, std::string_view name, const Bytes& bytes) {
    return DecodeRecordSide(DetectRecord(context, name, bytes), bytes);
}

TEST(SideView, EachRecordTakesItsDisplay) {
    struct TCase {
        const char* what;
        TRecordSide side;
        TRecordViewKind kind;
    };
    const Bytes notPacked = DataRecord(Bytes{1, 2, 3}, 10);  // said to be packed, but no zlib stream
    const TCase cases[] = {
        {"text", Side(kBitmaps, "t.txt", DataRecord(TextBytes("one\r\ntwo\n"))), TRecordViewKind::Text},
        {"bytes", Side(kBitmaps, "b.bin", DataRecord(Bytes{0, 1, 2})), TRecordViewKind::Binary},
        {"a sound", Side(kSounds, "s", Wave(100)), TRecordViewKind::Sound},
        {"a record that does not decode", Side(kBitmaps, "c.bin", notPacked), TRecordViewKind::Undecodable},
        {"no record at all", TRecordSide{}, TRecordViewKind::Undecodable},
    };
    for (const TCase& c : cases) EXPECT_EQ(ViewSide(c.side).Kind, c.kind) << c.what;
}

TEST(SideView, ATextIsItsLinesEachKept) {
    const TSideView view = ViewSide(Side(kBitmaps, "t.txt", DataRecord(TextBytes("one\r\ntwo\nthree"))));
    ASSERT_EQ(view.Lines.size(), 3U);
    EXPECT_EQ(view.Lines[0].Text, "one") << "CR LF taken off";
    EXPECT_EQ(view.Lines[2].Text, "three") << "a last line without its break";
    for (const TTextDiffLine& line : view.Lines) EXPECT_EQ(line.Change, TTextDiffLine::TChange::Same);
    EXPECT_TRUE(ViewSide(Side(kBitmaps, "b.bin", DataRecord(Bytes{0, 1}))).Lines.empty());
}

TEST(SideView, ALongTextIsCutToTheLinesShown) {
    std::string text;
    for (size_t line = 0; line < kMostTextLines + 10; ++line) text += "x\n";
    const TSideView view = ViewSide(Side(kBitmaps, "t.txt", DataRecord(TextBytes(text))));
    EXPECT_EQ(view.Lines.size(), kMostTextLines);
    EXPECT_EQ(view.Side.Content.size(), kMostTextLines * 2);
    EXPECT_TRUE(view.Side.ContentCut());
}

}  // namespace
}  // namespace vantelm::test
