/*
 * Checks the lookups that go from a file name or extension to its row in the archive table, and
 * the texts assembled from that table.
 */
#include <gtest/gtest.h>

#include "archive/kinds/ArchiveKinds.h"
#include "platform/Paths.h"

namespace vantelm {
namespace {

// The texts read from the table are the ones the programs have always shown.
TEST(ArchiveKindsTest, TextsReadFromTheTable) {
    EXPECT_EQ(KindChoiceText(), ".snd: SND, .vid: VID, any other: LOD");
    EXPECT_EQ(AllExtensions(", "), ".lod, .snd, .vid, .qv6, .qv7, .kyr");
}

TEST(ArchiveKindsTest, ExtensionsChooseTheirRowInEitherCaseAndAnyOtherTheLodRow) {
    // Savegames are of the Lod family but have filter 5. An unlisted extension also gives Lod,
    // with filter 0. In "x.snd/archive" the dot belongs to the folder, so the file has no
    // extension.
    const struct {
        const char* path;
        TKtArchiveFamily kind;
        int32_t filter;
    } cases[] = {
        {"a/GAMES.LOD", TKtArchiveFamily::Lod, 2},   {"audio.Snd", TKtArchiveFamily::Snd, 3},
        {"anims.vid", TKtArchiveFamily::Vid, 4},     {"save.QV6", TKtArchiveFamily::Lod, 5},
        {"slot.kyr", TKtArchiveFamily::Lod, 5},      {"notes.txt", TKtArchiveFamily::Lod, 0},
        {"x.snd/archive", TKtArchiveFamily::Lod, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArchiveFilesOf(c.path).Kind, c.kind) << c.path;
        EXPECT_EQ(FilterIndexOfExtension(ExtractFileExt(c.path)), c.filter) << c.path;
    }
}

TEST(ArchiveKindsTest, OnlyLodArchivesAreOfferedForSpritePalettes) {
    EXPECT_TRUE(ArchiveFilesOf("bitmaps.LOD").SpritePalettes);
    EXPECT_FALSE(ArchiveFilesOf("save.qv7").SpritePalettes);
    // ArchiveFilesListing has no fallback row and answers null, unlike ArchiveFilesOf.
    EXPECT_EQ(ArchiveFilesListing(".txt"), nullptr);
}

}  // namespace
}  // namespace vantelm
