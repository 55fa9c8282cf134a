/*
 * Checks which filter and default extension the save dialog gets from the modified archive's path,
 * and the filter text those indexes point into. Indexes count from 1 in the order of the text,
 * where entry 1 covers all supported files. The two tests belong together: reordering the text
 * changes what 2 to 5 mean.
 */
#include <gtest/gtest.h>

#include "archive/kinds/ArchiveKinds.h"
#include "comparison/SaveChoice.h"

namespace vantelm {
namespace {

TEST(SaveDialogTest, TheModifiedArchivesExtensionChoosesFilterAndDefaultExtension) {
    struct Case {
        const char* modifiedPath;
        int32_t filter;
        const char* defaultExt;
    };
    // Case is ignored and the extension comes back in lower case. Only the last dot of the file
    // name counts, so "dir.lod/archive" has no extension and "a.lod.bak" gives ".bak" with filter
    // 0.
    const Case cases[] = {
        {"data/games.lod", 2, ".lod"},
        {"data/GAMES.LOD", 2, ".lod"},
        {"audio.Snd", 3, ".snd"},
        {"anims.vid", 4, ".vid"},
        {"save1.qv6", 5, ".qv6"},
        {"save2.QV7", 5, ".qv7"},
        {"slot.kyr", 5, ".kyr"},
        {"notes.TXT", 0, ".txt"},
        {"archive", 0, ""},
        {"dir.lod/archive", 0, ""},
        {"", 0, ""},
        {"a.lod.bak", 0, ".bak"},
    };
    for (const Case& c : cases) {
        const TSaveDialogChoice choice = SaveDialogChoiceFor(c.modifiedPath);
        EXPECT_EQ(choice.FilterIndex, c.filter) << c.modifiedPath;
        EXPECT_EQ(choice.DefaultExt, c.defaultExt) << c.modifiedPath;
    }
}

TEST(SaveDialogTest, TheFilterTextListsFivePairsInFilterIndexOrder) {
    EXPECT_EQ(ArchiveFilter(),
              "All supported files (*.lod;*.snd;*.vid;*.qv6;*.qv7;*.kyr)|*.lod;*.snd;*.vid;*.qv6;*.qv7;*.kyr|"
              "Lod Archives (*.lod)|*.lod|"
              "Sound Archives (*.snd)|*.snd|"
              "Video Archives (*.vid)|*.vid|"
              "Savegames (*.qv6;*.qv7;*.kyr)|*.qv6;*.qv7;*.kyr");
}

}  // namespace
}  // namespace vantelm
