// Archives set up for vantelm commands that run against each other or are
// interrupted, and what the archives hold afterwards. Each table row of
// RacingTest and InterruptionTest is built from these.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/cli/ChildProgram.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {

// Where one round runs: a folder of its own with the archive in it.
struct Scene {
    const TempDir& dir;
    std::string archive;
};

using SetUp = std::function<void(const Scene&)>;
// A command's arguments after "vantelm".
using Command = std::function<std::vector<std::string>(const Scene&)>;

// A row's scene, set up once: every round runs in a copy of it.
class SceneModel {
public:
    SceneModel(const std::string& archiveName, const SetUp& setUp);
    // The model's folder copied into dir.
    Scene CopyInto(const TempDir& dir) const;

private:
    TempDir FDir;
    std::string FArchiveName;
};

// Every file of the archive at path: name to stored bytes.
using StoredFiles = std::map<std::string, Bytes>;
StoredFiles StoredOf(const std::string& path);

// The same in table order, entries that share a name each on its own.
using StoredEntries = std::vector<std::pair<std::string, Bytes>>;
StoredEntries StoredEntriesOf(const std::string& path);

// The files in the folder and in the folders in it, by their paths inside
// it, sorted.
std::vector<std::string> FolderListing(const std::string& folder);

// How long command takes alone in a copy of the model: the rounds of a
// table start or stop the other party at moments spread over that time.
std::chrono::steady_clock::duration TimeAlone(const SceneModel& model, const Command& command,
                                              const ChildProgram::Options& options = {});

// A row's description as a test name: letters and digits, the rest "_".
std::string TestNameOf(const std::string& what);

// A LOD archive of a few MB, old-style or new-style, whose file b was
// replaced by larger data, so that a compact has bytes to take out; beside
// it, in the folder "in", the file "new" to add.
SetUp LodWithLeftovers(bool newStyle);
// The same, with two mods of its kind in in/ for a merge (MergeModCommand).
SetUp LodWithLeftoversAndMods(bool newStyle);
// An archive of one file, and mod/, the folder extract --manifest made of
// in/source.lod (16 files of 400 KB), for PackCommand to pack over it.
SetUp FolderToPack();

// Two bitmaps LODs, "original.lod" and the scene's archive, of the fixed
// files and the churned file of FileVersions.h. The churned file's data
// lies first, and in the scene's archive a larger version has replaced
// it, which leaves a hole that compacting closes by moving every other
// file.
SetUp VersionsToCompact();
// The same, but the churned file's data lies last, where an add writes a
// replacement in place: "in/churn.bin" holds that replacement. Either the
// churned file is the same version in both archives and the replacement
// another one, or (modifiedDiffers) it is another version in the scene's
// archive and the replacement puts the original's version back.
SetUp VersionsToAddInPlace(bool modifiedDiffers);

// A new-style LOD archive of 100,000 small entries, "e000000" first: a
// rename of that one to "renamed" moves it to the end and rewrites the
// whole table.
SetUp LodWithManyEntries();

// A LOD archive holding big.bin, a data record that unpacks to 32 MB: an
// extract writes it for a while.
SetUp LodWithLargeRecord();
// big.bin's CRC-32.
uint32_t LargeRecordCrc();

std::vector<std::string> CompactCommand(const Scene& scene);
std::vector<std::string> AddNewCommand(const Scene& scene);
std::vector<std::string> DeleteBCommand(const Scene& scene);
// Merge the mods LodWithLeftovers makes: in/mod.lod adds m0 and m1;
// in/bigmod.lod replaces b and adds m0 to m11.
std::vector<std::string> MergeModCommand(const Scene& scene);
std::vector<std::string> MergeBigModCommand(const Scene& scene);
std::vector<std::string> PackCommand(const Scene& scene);
std::vector<std::string> RenameBCommand(const Scene& scene);
std::vector<std::string> AddChurnedCommand(const Scene& scene);
// Into the folder "out" beside the archive.
std::vector<std::string> ExtractCommand(const Scene& scene);

}  // namespace vantelm::test
