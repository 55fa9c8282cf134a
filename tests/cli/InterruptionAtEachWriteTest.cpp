// An add or a delete stopped at each of its writes in turn, as a kill or a
// Ctrl+C can stop it: the program stops itself just before its N-th write
// of the archive (StopAtWrite.cpp), for every N the whole command makes.
// After each stop every file of the archive is checked: every file it held
// is there with its bytes, or with the new bytes the command gave it; a
// file added is complete or absent, a delete is whole or not done; no
// entry is lost or doubled. A signal the program catches waits until the
// archive is sound and then ends the program as the signal does.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "tests/cli/RunProgram.h"
#include "tests/cli/Scenes.h"
#include "tests/kit/Archives.h"

namespace vantelm::test {
namespace {

namespace fs = std::filesystem;

struct WriteStop {
    const char* what;
    const char* archiveName;
    SetUp setUp;
    Command command;
    friend void PrintTo(const WriteStop& row, std::ostream* out) { *out << row.what; }
};

std::vector<StoredFile> Files(const std::vector<std::string>& names, size_t size, uint32_t seed) {
    std::vector<StoredFile> files;
    for (const std::string& name : names) files.push_back({name, NoiseBytes(size, seed++)});
    return files;
}

void PutIn(const Scene& scene, const std::vector<StoredFile>& files) {
    fs::create_directory(scene.dir / "in");
    for (const StoredFile& file : files) WriteFileBytes(scene.dir / ("in/" + file.name), file.data);
}

// Data right after the table: the first new entry moves the first file out of its way.
SetUp NewLodToAddTo() {
    return [](const Scene& scene) {
        WriteFileBytes(scene.archive, NewLod("QVVI", "bitmaps", Files({"a.txt", "c.txt", "e.txt"}, 3000, 1)));
        PutIn(scene, Files({"b.txt", "d.txt", "f.txt"}, 2000, 11));
    };
}

// A table of many pages, the new names in its middle: every shifted entry
// and the count go in one write.
SetUp LargeLodToAddTo() {
    return [](const Scene& scene) {
        std::vector<std::string> names;
        for (int k = 0; k < 2000; ++k) names.push_back("f" + std::to_string(10000 + k));
        WriteFileBytes(scene.archive, NewLod("QVVI", "bitmaps", Files(names, 64, 1)));
        PutIn(scene, Files({"f10500x", "f11000x", "f11999x"}, 500, 31));
    };
}

// One group of adds around a table of many pages: its data, then the count
// and every shifted entry in one write.
SetUp LargeLodToAddGroupTo(std::vector<std::string> names) {
    return [names](const Scene& scene) {
        std::vector<std::string> existing;
        for (int k = 0; k < 2000; ++k) existing.push_back("f" + std::to_string(10000 + k));
        WriteFileBytes(scene.archive, NewLod("QVVI", "bitmaps", Files(existing, 64, 1)));
        PutIn(scene, Files(names, 500, 31));
    };
}

// New names before, between and after the old ones and replacements in one
// group: the first file moves for the growing table, c shrinks, e (the
// last file's data) grows.
SetUp NewLodToAddAndReplaceIn() {
    return [](const Scene& scene) {
        WriteFileBytes(scene.archive, NewLod("QVVI", "bitmaps", Files({"a.txt", "c.txt", "e.txt"}, 3000, 1)));
        PutIn(scene, {{"0.txt", NoiseBytes(2000, 21)},
                      {"c.txt", NoiseBytes(1000, 22)},
                      {"d.txt", NoiseBytes(2000, 23)},
                      {"e.txt", NoiseBytes(5000, 24)},
                      {"z.txt", NoiseBytes(2000, 25)}});
    };
}

SetUp OldLodToAddAndReplaceIn() {
    return [](const Scene& scene) {
        WriteFileBytes(scene.archive, OldLod(Files({"a.txt", "c.txt", "e.txt"}, 3000, 1)));
        PutIn(scene, {{"0.txt", NoiseBytes(2000, 21)},
                      {"b.txt", NoiseBytes(2000, 22)},
                      {"c.txt", NoiseBytes(1000, 23)},
                      {"f.txt", NoiseBytes(2000, 24)}});
    };
}

SetUp OldLodToAddTo() {
    return [](const Scene& scene) {
        WriteFileBytes(scene.archive, OldLod(Files({"a.txt", "c.txt", "e.txt"}, 3000, 1)));
        PutIn(scene, Files({"b.txt", "d.txt"}, 2000, 11));
    };
}

SetUp SndToAddTo() {
    return [](const Scene& scene) {
        WriteFileBytes(scene.archive, Snd({{"a", Wave(3000, 1)}, {"c", Wave(3000, 2)}}, true));
        fs::create_directory(scene.dir / "in");
        WriteFileBytes(scene.dir / "in/b.wav", Wave(2000, 3));
        WriteFileBytes(scene.dir / "in/d.wav", Wave(2000, 4));
    };
}

SetUp VidToAddTo() {
    return [](const Scene& scene) {
        WriteFileBytes(scene.archive, Vid({{"a.bik", BinkVideo(3000)}, {"c.bik", BinkVideo(2500)}}));
        fs::create_directory(scene.dir / "in");
        WriteFileBytes(scene.dir / "in/b.bik", BinkVideo(2000));
        WriteFileBytes(scene.dir / "in/d.bik", BinkVideo(1000));
    };
}

// A smaller c.txt, a larger e.txt (the last file's data): the two
// replacements that once went over the old bytes.
SetUp NewLodToReplaceIn() {
    return [](const Scene& scene) {
        WriteFileBytes(scene.archive, NewLod("QVVI", "bitmaps", Files({"a.txt", "c.txt", "e.txt"}, 3000, 1)));
        PutIn(scene, {{"c.txt", NoiseBytes(1000, 21)}, {"e.txt", NoiseBytes(5000, 22)}});
    };
}

// A video is sized from its own header, which a replacement over it would
// change before the table does.
SetUp VidToReplaceIn() {
    return [](const Scene& scene) {
        WriteFileBytes(scene.archive, Vid({{"a.bik", BinkVideo(3000)}, {"c.bik", BinkVideo(2500)}}));
        fs::create_directory(scene.dir / "in");
        WriteFileBytes(scene.dir / "in/a.bik", BinkVideo(1200));
        WriteFileBytes(scene.dir / "in/c.bik", BinkVideo(4000));
    };
}

SetUp NewLodToDeleteFrom() {
    return [](const Scene& scene) {
        WriteFileBytes(scene.archive, NewLod("QVVI", "bitmaps", Files({"a", "b", "c", "d", "e"}, 500, 1)));
    };
}

// Data records carry their names: a rename writes into b's record too.
SetUp RecordsToRename() {
    return [](const Scene& scene) {
        std::vector<StoredFile> files;
        for (const std::string name : {"a", "b", "c"}) files.push_back({name, DataRecord(name, NoiseBytes(500, 1), 0)});
        WriteFileBytes(scene.archive, NewLod("QVVI", "bitmaps", files));
    };
}

std::vector<std::string> AddFolder(const Scene& scene) { return {"add", scene.archive, scene.dir / "in"}; }
std::vector<std::string> DeleteBAndD(const Scene& scene) { return {"delete", scene.archive, "b", "d"}; }
std::vector<std::string> RenameBToZ(const Scene& scene) { return {"rename", scene.archive, "b", "z"}; }
std::vector<std::string> RenameAOverC(const Scene& scene) { return {"rename", scene.archive, "a", "c", "--replace"}; }

const WriteStop kWriteStops[] = {
    {"add to a new-style LOD, moving a file", "a.lod", NewLodToAddTo(), AddFolder},
    {"add to an old-style LOD", "a.lod", OldLodToAddTo(), AddFolder},
    {"add into the middle of a table of 2000", "a.lod", LargeLodToAddTo(), AddFolder},
    {"a group sorted first into a table of 2000", "a.lod", LargeLodToAddGroupTo({"a1", "a2", "a3", "a4"}), AddFolder},
    {"a group sorted last into a table of 2000", "a.lod", LargeLodToAddGroupTo({"z1", "z2", "z3"}), AddFolder},
    {"a group of new names and replacements in a new-style LOD", "a.lod", NewLodToAddAndReplaceIn(), AddFolder},
    {"a group of new names and replacements in an old-style LOD", "a.lod", OldLodToAddAndReplaceIn(), AddFolder},
    {"add to a SND", "a.snd", SndToAddTo(), AddFolder},
    {"add to a VID", "a.vid", VidToAddTo(), AddFolder},
    {"replacements in a new-style LOD", "a.lod", NewLodToReplaceIn(), AddFolder},
    {"replacements in a VID", "a.vid", VidToReplaceIn(), AddFolder},
    {"delete from a new-style LOD", "a.lod", NewLodToDeleteFrom(), DeleteBAndD},
    {"rename in a new-style LOD, the record's name too", "a.lod", RecordsToRename(), RenameBToZ},
    {"rename over a name another entry holds", "a.lod", RecordsToRename(), RenameAOverC},
};

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGKILL};

ChildProgram::Options Watching(const Scene& scene, const std::string& log, int64_t stopAt, int signal) {
    std::vector<std::string> environment{"LD_PRELOAD=" STOP_AT_WRITE_LIBRARY,
                                         "VANTELM_WATCH_SUFFIX=/" + fs::path(scene.archive).filename().string()};
    if (!log.empty()) environment.push_back("VANTELM_WATCH_LOG=" + log);
    if (stopAt > 0) {
        environment.push_back("VANTELM_STOP_AT_WRITE=" + std::to_string(stopAt));
        environment.push_back("VANTELM_STOP_SIGNAL=" + std::to_string(signal));
    }
    return {.stdoutPath = {}, .fileSizeLimit = -1, .environment = environment};
}

std::vector<std::string> LogLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What the archive holds after a stop is what it held, with some of the
// command's changes made whole and none made in part.
void ExpectSound(const StoredEntries& before, const StoredEntries& after, const StoredEntries& now) {
    const std::map<std::string, Bytes> old(before.begin(), before.end());
    const std::map<std::string, Bytes> made(after.begin(), after.end());
    std::set<std::string> names;
    for (const auto& [name, bytes] : now) {
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        const bool wasThere = old.contains(name) && old.at(name) == bytes;
        const bool isNew = made.contains(name) && made.at(name) == bytes;
        EXPECT_TRUE(wasThere || isNew) << name << " holds neither its old bytes nor its new ones";
    }
    int deletedLeft = 0, deleted = 0;
    for (const auto& [name, bytes] : before) {
        if (made.contains(name)) {
            EXPECT_TRUE(names.contains(name)) << name << " lost";
        } else {
            ++deleted;
            deletedLeft += names.contains(name) ? 1 : 0;
        }
    }
    EXPECT_TRUE(deletedLeft == 0 || deletedLeft == deleted) << "a delete done in part";
}

class InterruptionAtEachWriteTest : public ::testing::TestWithParam<WriteStop> {};

TEST_P(InterruptionAtEachWriteTest, AtEveryWriteTheArchiveIsSound) {
    const WriteStop& row = GetParam();
    const SceneModel model(row.archiveName, row.setUp);
    // The whole command once, its writes counted.
    TempDir whole;
    const Scene done = model.CopyInto(whole);
    const StoredEntries before = StoredEntriesOf(done.archive);
    const std::string log = whole / "writes.log";
    const ProgramResult full = ChildProgram(VANTELM_PROGRAM, row.command(done), Watching(done, log, 0, 0)).Wait();
    ASSERT_EQ(full.status, 0) << full.err;
    const StoredEntries after = StoredEntriesOf(done.archive);
    const std::vector<std::string> events = LogLines(log);
    const auto writes = static_cast<int64_t>(std::count(events.begin(), events.end(), "write"));
    ASSERT_GT(writes, 0);
    for (int64_t stopAt = 1; stopAt <= writes && !HasFailure(); ++stopAt) {
        for (const int signal : kSignals) {
            SCOPED_TRACE("signal " + std::to_string(signal) + " at write " + std::to_string(stopAt) + " of " +
                         std::to_string(writes));
            TempDir dir;
            const Scene scene = model.CopyInto(dir);
            const ProgramResult r =
                ChildProgram(VANTELM_PROGRAM, row.command(scene), Watching(scene, {}, stopAt, signal)).Wait();
            EXPECT_EQ(r.signal, signal) << "status " << r.status << ": " << r.err;
            const StoredEntries now = StoredEntriesOf(scene.archive);
            ExpectSound(before, after, now);
            if (signal != SIGKILL) {
                // Held back until the change under way was whole: never before any.
                EXPECT_FALSE(now == before) << "stopped before the change under way was made";
                EXPECT_EQ(r.err, "");
            }
        }
    }
}

// Once the command says it is done, a power loss cannot take its files
// back: the archive is synced after the last write, once for the whole
// command, not once a file.
TEST(ArchiveSync, AnAddOrADeleteSyncsTheArchiveOnceAfterItsLastWrite) {
    const std::pair<test::SetUp, Command> commands[] = {
        {NewLodToAddTo(), AddFolder}, {NewLodToDeleteFrom(), DeleteBAndD}, {RecordsToRename(), RenameBToZ}};
    for (const auto& [setUp, command] : commands) {
        TempDir dir;
        const Scene scene{dir, dir / "a.lod"};
        setUp(scene);
        const std::string log = dir / "writes.log";
        const ProgramResult r = ChildProgram(VANTELM_PROGRAM, command(scene), Watching(scene, log, 0, 0)).Wait();
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> events = LogLines(log);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), "sync") << command(scene)[0];
        EXPECT_EQ(std::count(events.begin(), events.end(), "sync"), 1) << command(scene)[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Interruptions, InterruptionAtEachWriteTest, ::testing::ValuesIn(kWriteStops),
                         [](const auto& info) { return TestNameOf(info.param.what); });

}  // namespace
}  // namespace vantelm::test
