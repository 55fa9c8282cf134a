#include "tests/cli/Scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "archive/kinds/KtLod.h"
#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/OpenByExtension.h"
#include "tests/cli/RunProgram.h"
#include "tests/kit/Archives.h"

namespace vantelm::test {

StoredFiles StoredOf(const std::string& path) {
    const auto archive = OpenToRead(path, TKtVariant::Adder);
    StoredFiles files;
    TKtEntryReader reader(*archive);
    for (int32_t i = 0; i < archive->Count(); ++i) {
        const std::vector<uint8_t> bytes = reader.StoredBytes(i);
        files[archive->GetName(i)] = Bytes(bytes.begin(), bytes.end());
    }
    return files;
}

std::vector<std::string> FolderListing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

SetUp LodWithLeftovers(bool newStyle) {
    return [newStyle](const Scene& scene) {
        // large enough that compacting takes a while; noise, so that nothing is packed
        const std::vector<StoredFile> files = {
            {"a", NoiseBytes(1'500'000, 1)}, {"b", NoiseBytes(900'000, 2)}, {"c", NoiseBytes(1'200'000, 3)}};
        WriteFileBytes(scene.archive, newStyle ? NewLod("QVVI", "bitmaps", files) : OldLod(files));
        std::filesystem::create_directory(scene.dir / "in");
        WriteFileBytes(scene.dir / "in/b", NoiseBytes(1'000'000, 4));
        WriteFileBytes(scene.dir / "in/new", NoiseBytes(5'000, 5));
        const ProgramResult r = RunProgram(VANTELM_PROGRAM, {"add", "-q", scene.archive, scene.dir / "in/b"});
        ASSERT_EQ(r.status, 0) << r.err;
    };
}

std::chrono::steady_clock::duration TimeAlone(const std::string& archiveName, const SetUp& setUp,
                                              const Command& command) {
    TempDir dir;
    const Scene scene{dir, dir / archiveName};
    setUp(scene);
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult r = RunProgram(VANTELM_PROGRAM, command(scene));
    const auto time = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, 0) << r.err;
    return time;
}

std::string TestNameOf(const std::string& what) {
    std::string name;
    for (const char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

std::vector<std::string> CompactCommand(const Scene& scene) { return {"compact", scene.archive}; }
std::vector<std::string> AddNewCommand(const Scene& scene) { return {"add", scene.archive, scene.dir / "in/new"}; }
std::vector<std::string> DeleteBCommand(const Scene& scene) { return {"delete", scene.archive, "b"}; }

}  // namespace vantelm::test
