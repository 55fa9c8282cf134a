/*
 * Builds the folders in which vantelm commands are run, and reads back what the commands leave.
 * The set-up functions return closures that fill a scene's folder, partly by writing archives
 * directly and partly by running vantelm itself. SceneModel runs such a closure once in its own
 * folder and copies the result for each round. The command functions only turn a scene into
 * arguments, so they rely on the entry and file names that a matching set-up has made, such as b
 * or in/new.
 */
#include "tests/cli/Scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/KtLod.h"
#include "archive/kinds/OpenByExtension.h"
#include "tests/cli/FileVersions.h"
#include "tests/cli/LargeContent.h"
#include "tests/cli/RunProgram.h"
#include "tests/kit/Archives.h"

namespace vantelm::test {

namespace fs = std::filesystem;

// Both members are ready before the body runs, so setUp can write into FDir at once. The Scene it
// gets is a temporary that refers to FDir.
SceneModel::SceneModel(const std::string& archiveName, const SetUp& setUp) : FArchiveName(archiveName) {
    setUp(Scene{FDir, FDir / archiveName});
}

// Copies everything beside the archive too, such as in/ and mod/. The Scene returned holds a
// reference to dir, so dir must outlive it.
Scene SceneModel::CopyInto(const TempDir& dir) const {
    fs::copy(FDir.Path(), dir.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return Scene{dir, dir / FArchiveName};
}

StoredFiles StoredOf(const std::string& path) {
    StoredFiles files;
    // When entries share a name, the later one in the table overwrites the earlier;
    // StoredEntriesOf keeps them apart.
    for (auto& [name, bytes] : StoredEntriesOf(path)) files[name] = std::move(bytes);
    return files;
}

StoredEntries StoredEntriesOf(const std::string& path) {
    const auto archive = OpenToRead(path, TKtVariant::Adder);
    StoredEntries entries;
    TKtEntryReader reader(*archive);
    // Going by index makes an entry's position in the result its table index.
    for (int32_t i = 0; i < archive->Count(); ++i) {
        const std::vector<uint8_t> bytes = reader.StoredBytes(i);
        entries.emplace_back(archive->GetName(i), Bytes(bytes.begin(), bytes.end()));
    }
    return entries;
}

std::vector<std::string> FolderListing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory()) names.push_back(entry.path().lexically_relative(folder));
    // The directory iterator gives no fixed order, so two listings could not be compared without
    // sorting.
    std::sort(names.begin(), names.end());
    return names;
}

std::chrono::steady_clock::duration TimeAlone(const SceneModel& model, const Command& command,
                                              const ChildProgram::Options& options) {
    TempDir dir;
    const Scene scene = model.CopyInto(dir);
    // The clock starts after the copy is made, so only the program's start, run and exit are
    // counted.
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult r = ChildProgram(VANTELM_PROGRAM, command(scene), options).Wait();
    const auto time = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(r.status == 0 || r.status == 1) << r.err;  // compare: 1 when files differ
    return time;
}

std::string TestNameOf(const std::string& what) {
    std::string name;
    // Different descriptions can give the same name: "a b" and "a-b" both become "a_b". The cast
    // is needed because isalnum is undefined for negative char values.
    for (const char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

namespace {

// ASSERT_EQ needs a function returning void, and a failure leaves only this function: it is
// recorded, and the calling set-up carries on.
void AddOrFail(const std::vector<std::string>& args) {
    const ProgramResult r = RunProgram(VANTELM_PROGRAM, args);
    ASSERT_EQ(r.status, 0) << r.err;
}

// The two archives of the versioned files, the churned one's data first or
// last, with it as version 0.
void VersionedArchives(const Scene& scene, bool churnedFirst) {
    const std::string original = scene.dir / "original.lod";
    WriteFileBytes(original, NewLod("QVVI", "bitmaps", {}));
    fs::create_directories(scene.dir / "versions");
    std::vector<std::string> args{"add", "-q", original};
    // Writes one source file and appends its path to the arguments, so the order of the put calls
    // is the order in which the single add below receives the files.
    const auto put = [&](const std::string& name, uint32_t version) {
        args.push_back(scene.dir / ("versions/" + name));
        WriteFileBytes(args.back(), VersionBytes(version));
    };
    if (churnedFirst) put(kChurnedName, kOriginalChurnedVersion);
    // Each fixed file gets a version number of its own, counting up from kFixedVersions.
    for (int k = 0; k < kFixedFiles; ++k) put(FixedName(k), kFixedVersions + static_cast<uint32_t>(k));
    if (!churnedFirst) put(kChurnedName, kOriginalChurnedVersion);
    AddOrFail(args);
    // Copying after the add makes the two archives identical byte for byte; whatever differs later
    // comes from the caller's own steps.
    fs::copy_file(original, scene.archive);
    fs::remove_all(scene.dir / "versions");
}

}  // namespace

SetUp LodWithLeftovers(bool newStyle) {
    return [newStyle](const Scene& scene) {
        // large enough that compacting takes a while; noise, so that nothing is packed
        const std::vector<StoredFile> files = {
            {"a", NoiseBytes(1'500'000, 1)}, {"b", NoiseBytes(900'000, 2)}, {"c", NoiseBytes(1'200'000, 3)}};
        WriteFileBytes(scene.archive, newStyle ? NewLod("QVVI", "bitmaps", files) : OldLod(files));
        fs::create_directory(scene.dir / "in");
        // The file is called b so that the add replaces entry b: 1,000,000 bytes do not fit where
        // 900,000 lay, and the old place is left over.
        WriteFileBytes(scene.dir / "in/b", NoiseBytes(1'000'000, 4));
        WriteFileBytes(scene.dir / "in/new", NoiseBytes(5'000, 5));
        AddOrFail({"add", "-q", scene.archive, scene.dir / "in/b"});
    };
}

SetUp LodWithLeftoversAndMods(bool newStyle) {
    // The inner set-up is captured by value, so the closure stays usable after this function
    // returns.
    return [newStyle, leftovers = LodWithLeftovers(newStyle)](const Scene& scene) {
        // Has to run first: it creates the archive and the folder in/ that the mods are written
        // to.
        leftovers(scene);
        // Mods of the same kind: a small one, which a merge adds quickly, and
        // a large one, which takes a while and replaces b (larger, so that it
        // goes past the data).
        const std::vector<StoredFile> mod = {{"m0", NoiseBytes(6'000, 6)}, {"m1", NoiseBytes(4'000, 7)}};
        std::vector<StoredFile> big = {{"b", NoiseBytes(1'100'000, 8)}};
        // With b this makes 1,100,000 + 12 * 400,000 = 5,900,000 bytes. The seeds 9 to 20 are used
        // by no other file of the scene, so no two contents share one.
        for (uint32_t i = 0; i < 12; ++i) big.push_back({"m" + std::to_string(i), NoiseBytes(400'000, 9 + i)});
        WriteFileBytes(scene.dir / "in/mod.lod", newStyle ? NewLod("QVVI", "bitmaps", mod) : OldLod(mod));
        WriteFileBytes(scene.dir / "in/bigmod.lod", newStyle ? NewLod("QVVI", "bitmaps", big) : OldLod(big));
    };
}

SetUp LodWithManyEntries() {
    return [](const Scene& scene) {
        std::vector<StoredFile> files;
        for (int i = 0; i < 100'000; ++i) {
            char name[16];
            // Zero padding to six digits covers 0 to 99,999 and makes name order equal to number
            // order.
            std::snprintf(name, sizeof name, "e%06d", i);
            files.push_back({name, PatternBytes(4, static_cast<uint32_t>(i))});
        }
        WriteFileBytes(scene.archive, NewLod("QVVI", "maps", files));
    };
}

SetUp FolderToPack() {
    return [](const Scene& scene) {
        WriteFileBytes(scene.archive, NewLod("QVVI", "bitmaps", {{"old", NoiseBytes(1'000, 1)}}));
        std::vector<StoredFile> files;
        // 16 * 400,000 = 6,400,000 bytes for pack to work through.
        for (uint32_t i = 0; i < 16; ++i) files.push_back({"f" + std::to_string(i), NoiseBytes(400'000, 2 + i)});
        fs::create_directory(scene.dir / "in");
        WriteFileBytes(scene.dir / "in/source.lod", NewLod("QVVI", "bitmaps", files));
        // Uses the program's own extract, so mod/ has the form and the manifest that pack is given
        // in real use.
        AddOrFail({"extract", "-q", scene.dir / "in/source.lod", "-C", scene.dir / "mod", "--manifest"});
    };
}

SetUp VersionsToCompact() {
    return [](const Scene& scene) {
        // The churned file goes first so that the space it gives up lies ahead of every fixed
        // file.
        VersionedArchives(scene, true);
        fs::create_directory(scene.dir / "in");
        WriteFileBytes(scene.dir / ("in/" + kChurnedName), VersionBytes(1));
        AddOrFail({"add", "-q", scene.archive, scene.dir / ("in/" + kChurnedName)});
    };
}

SetUp VersionsToAddInPlace(bool modifiedDiffers) {
    return [modifiedDiffers](const Scene& scene) {
        VersionedArchives(scene, false);
        const std::string churned = scene.dir / ("in/" + kChurnedName);
        fs::create_directory(scene.dir / "in");
        // With modifiedDiffers, version 1 goes into the archive and the file is then overwritten
        // with the original version; the add must finish before that. Otherwise the archive keeps
        // the original version and the file holds version 2.
        if (modifiedDiffers) {
            WriteFileBytes(churned, VersionBytes(1));
            AddOrFail({"add", "-q", scene.archive, churned});
        }
        WriteFileBytes(churned, VersionBytes(modifiedDiffers ? kOriginalChurnedVersion : 2));
    };
}

namespace {

constexpr int64_t kLargeRecordSize = 32 * 1024 * 1024;

}  // namespace

SetUp LodWithLargeRecord() {
    return [](const Scene& scene) {
        // The content is passed already packed, so its unpacked size has to be given along with
        // it; both come from the same constant.
        WriteFileBytes(
            scene.archive,
            NewLod("QVVI", "bitmaps",
                   {{"big.bin", PackedDataRecord("big.bin", PackedLargeContent(kLargeRecordSize), kLargeRecordSize)}}));
    };
}

uint32_t LargeRecordCrc() {
    // Computed on the first call and kept, so that later rounds do not go through 32 MB again.
    static const uint32_t crc = LargeContentCrc(kLargeRecordSize);
    return crc;
}

std::vector<std::string> CompactCommand(const Scene& scene) { return {"compact", scene.archive}; }
std::vector<std::string> AddNewCommand(const Scene& scene) { return {"add", scene.archive, scene.dir / "in/new"}; }
std::vector<std::string> DeleteBCommand(const Scene& scene) { return {"delete", scene.archive, "b"}; }
std::vector<std::string> MergeModCommand(const Scene& scene) {
    return {"merge", scene.archive, scene.dir / "in/mod.lod"};
}
std::vector<std::string> PackCommand(const Scene& scene) { return {"pack", scene.dir / "mod", scene.archive}; }
std::vector<std::string> MergeBigModCommand(const Scene& scene) {
    return {"merge", scene.archive, scene.dir / "in/bigmod.lod"};
}
// Needs a scene with an entry b, as DeleteBCommand does.
std::vector<std::string> RenameBCommand(const Scene& scene) { return {"rename", scene.archive, "b", "renamed"}; }
// The path is the same in both versions scenes; the set-up decides whether the add finds room in
// place.
std::vector<std::string> AddChurnedCommand(const Scene& scene) {
    return {"add", scene.archive, scene.dir / ("in/" + kChurnedName)};
}
std::vector<std::string> ExtractCommand(const Scene& scene) {
    return {"extract", "-q", scene.archive, "-C", scene.dir / "out"};
}

}  // namespace vantelm::test
