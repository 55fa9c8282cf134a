// The list as a table of archives: what each kind of archive shows in each
// column, read from the table and the records' first bytes.
#include <QAbstractItemModelTester>

#include "archive/common/ZlibPack.h"
#include "platform/MemoryStream.h"
#include "tests/browser/BrowserKit.h"

namespace vantelm::test {
namespace {

// Writes small archives of several kinds, lists them into the table model and compares the cells
// with the expected text, then checks damaged, sorted and filtered lists. Each listing test
// follows one path: bytes are built in memory, written to a temporary directory, read back by
// ListArchive and given to the model through Reset. Sorting and filtering are checked through a
// proxy on top of that model, so they change what is shown and not the model's own rows.
Bytes Packed(const Bytes& bytes) {
    TMemoryStream out;
    ZlibPackInto(out, bytes, -1);
    return Bytes(static_cast<const uint8_t*>(out.Memory()), static_cast<const uint8_t*>(out.Memory()) + out.Size());
}

// One archive and the rows it must give, in the order of its table. The archive is a function, so
// its bytes are built only when its case runs; the label names the case in a failure message.
struct ListingCase {
    const char* label;
    const char* file;
    std::function<Bytes()> archive;
    // Name, Kind, Stored, Unpacked, Packing, Sides, Levels, Shared name: one row a line.
    std::vector<QStringList> rows;
};

std::vector<ListingCase> Cases() {
    const Bytes text(300, 'x');
    const Bytes pic = BitmapRecord("pic", {1, 0}, 10);
    // A record that packs its own contents: its unpacked size is the header's, not the table's.
    const Bytes notes = DataRecord("notes.txt", text, -1);
    // Packed sizes are computed from the same bytes that go into the archive, because the length
    // of zlib output is not fixed across library builds. The unpacked 300 is the length of the
    // text and can be written out.
    return {
        {"bitmaps",
         "bitmaps.lod",
         [pic, notes] {
             // The control byte 1 in the third name must appear as the four characters \x01, so
             // that it can be seen in the list. The z after it is no hex digit and so ends the
             // escape.
             return NewLod("QVVI", "bitmaps",
                           {{"pic", pic}, {"junk", {1, 2, 3}}, {"a\x01z", {7}}, {"notes.txt", notes}});
         },
         {{"pic", "bitmap", QString::number(pic.size()), QString::number(pic.size()), "none", "2x1", "1", ""},
          {"junk", "raw", "3", "3", "none", "", "", ""},
          {"a\\x01z", "raw", "1", "1", "none", "", "", ""},
          {"notes.txt", "data", QString::number(notes.size()), "300", "zlib", "", "", ""}}},
        {"savegame with a shared name and a packed entry",
         "save.kyr",
         [text] {
             // The two entries named header.bin are counted in table order even though another
             // stands between them: the first is 1 of 2, the last 2 of 2.
             return OldLod({{"header.bin", {1}}, {"notes.txt", Packed(text), 300, true}, {"header.bin", {2, 3}}});
         },
         {{"header.bin", "raw", "1", "1", "none", "", "", "1 of 2"},
          {"notes.txt", "raw", QString::number(Packed(text).size()), "300", "zlib", "", "", ""},
          {"header.bin", "raw", "2", "2", "none", "", "", "2 of 2"}}},
        {"names that differ only in letter case",
         "a.lod",
         [] {
             // The names count as shared although their case differs, yet each row keeps its own
             // spelling.
             return OldLod({{"X.TXT", {1}}, {"x.txt", {2}}});
         },
         {{"X.TXT", "raw", "1", "1", "none", "", "", "1 of 2"}, {"x.txt", "raw", "1", "1", "none", "", "", "2 of 2"}}},
        {"sounds",
         "audio.snd",
         [] {
             return Snd({{"boom", Wave(100)}}, true);
         },
         {{"boom", "sound", QString::number(Wave(100).size()), QString::number(Wave(100).size()), "none", "", "", ""}}},
        {"videos",
         "movies.vid",
         [] {
             return Vid({{"intro.bik", BinkVideo(64)}});
         },
         {{"intro.bik", "video", "64", "64", "none", "", "", ""}}},
    };
}

TEST(ListingTest, EachColumnShowsWhatTheTableAndTheFirstBytesSay) {
    for (const ListingCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string path = dir / c.file;
        WriteFileBytes(path, c.archive());
        TArchiveModel model;
        // Attached before Reset so that it watches the reset as well. In this mode it logs broken
        // model rules as warnings and does not fail the test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        model.Reset(ListArchive(path));
        // Has to stop the test on a mismatch, because the loop below uses the model's row number
        // as an index into the expected rows.
        ASSERT_EQ(model.rowCount(), static_cast<int>(c.rows.size()));
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList cells;
            // Goes over every column the model has, so a column added there makes these
            // comparisons fail until the expected rows are extended.
            for (int column = 0; column < TArchiveModel::ColumnCount; ++column)
                cells << model.index(row, column).data().toString();
            EXPECT_EQ(cells, c.rows[static_cast<size_t>(row)]) << "row " << row;
        }
    }
}

TEST(ListingTest, AnEntryWhosePackingIsDamagedSaysWhyAndTheOthersStillShow) {
    TempDir dir;
    const std::string path = dir / "old.lod";
    // The first entry claims to be packed, but its four bytes are no zlib stream: the low four
    // bits of the first byte are 1, where zlib has 8 for its method.
    WriteFileBytes(path, OldLod({{"bad.txt", {1, 2, 3, 4}, 300, true}, {"good.txt", {5}}}));
    TArchiveModel model;
    model.Reset(ListArchive(path));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, TArchiveModel::Kind).data().toString(), "unreadable");
    // Only the opening words are compared; the reason that follows them is left open.
    EXPECT_TRUE(model.index(0, 0).data(Qt::ToolTipRole).toString().startsWith("Cannot be read: "));
    EXPECT_EQ(model.index(1, TArchiveModel::Kind).data().toString(), "raw");
}

TEST(ListingTest, SortingFollowsNumbersAndTheFilterFoldsOnlyAsciiLetters) {
    TempDir dir;
    const std::string path = dir / "bitmaps.lod";
    WriteFileBytes(
        path,
        NewLod(
            "QVVI", "bitmaps",
            {{"Big", Bytes(1000, 1)}, {"small", Bytes(9, 1)}, {"mid\xc9", Bytes(100, 1)}, {"MID\xe9", Bytes(50, 1)}}));
    TArchiveModel model;
    model.Reset(ListArchive(path));
    TEntryFilter filter;
    // The filter keeps a pointer to the model, which is declared first and so outlives it.
    filter.setSourceModel(&model);
    const auto names = [&filter] {
        QStringList shown;
        for (int row = 0; row < filter.rowCount(); ++row) shown << filter.index(row, 0).data().toString();
        return shown;
    };
    // The sizes must sort as numbers: 9, 50, 100, 1000. Sorted as text they would come out as 100,
    // 1000, 50, 9.
    filter.sort(TArchiveModel::Stored, Qt::AscendingOrder);
    // The names hold single bytes above 127, which are not valid UTF-8 alone, so the expected
    // strings are built with fromLatin1.
    EXPECT_EQ(names(), (QStringList{"small", QString::fromLatin1("MID\xe9"), QString::fromLatin1("mid\xc9"), "Big"}));
    filter.SetNameFilter("mId");
    // Both spellings match mId, and they keep the order by stored size that was set before the
    // filter.
    EXPECT_EQ(names(), (QStringList{QString::fromLatin1("MID\xe9"), QString::fromLatin1("mid\xc9")}));
    // É and é are other bytes: not folded.
    filter.SetNameFilter(QString::fromLatin1("mid\xe9"));
    // The letters mid still match MID, but the last byte must be equal. É is c9 and é is e9, which
    // differ by 20 hex just as ASCII cases do, so folding by that bit alone would wrongly keep
    // both.
    EXPECT_EQ(names(), (QStringList{QString::fromLatin1("MID\xe9")}));
}

}  // namespace
}  // namespace vantelm::test
