// Only a command that adds a bitmap loads the image libraries: every other
// one starts with the C++ runtime and zlib alone. The dynamic loader tells
// which libraries it loads when LD_DEBUG asks it to.
#include <gtest/gtest.h>

#include "tests/cli/RunProgram.h"
#include "tests/kit/Archives.h"
#include "tests/kit/BmpBuilder.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

// What the loader reported loading while the program ran args.
std::string LoadedFor(const std::vector<std::string>& args) {
    std::vector<std::string> command = {"LD_DEBUG=libs", VANTELM_PROGRAM};
    command.insert(command.end(), args.begin(), args.end());
    return RunProgram("/usr/bin/env", command).err;
}

bool LoadsImageLibraries(const std::string& loaded) { return loaded.find("libQt6") != std::string::npos; }

TEST(StartupTest, OnlyAddingABitmapLoadsTheImageLibraries) {
    TempDir dir;
    WriteFileBytes(dir / "b.lod", NewLod("QVVI", "bitmaps", {{"note.txt", TextBytes("a note")}}));
    WriteFileBytes(dir / "p.bmp", BmpBuilder(2, 2, 24).Build());
    WriteFileBytes(dir / "d.txt", TextBytes("data"));
    const std::vector<std::string> without[] = {
        {"--help"},
        {"list", dir / "b.lod"},
        {"show", dir / "b.lod", "note.txt"},
        {"compare", dir / "b.lod", dir / "b.lod"},
        {"extract", dir / "b.lod", "-C", dir / "out"},
        {"add", dir / "b.lod", dir / "d.txt"},
    };
    for (const auto& args : without) {
        const std::string loaded = LoadedFor(args);
        ASSERT_NE(loaded.find("libz.so"), std::string::npos) << "no loader report for " << args[0] << ":\n" << loaded;
        EXPECT_FALSE(LoadsImageLibraries(loaded)) << args[0];
    }
    const std::string loaded = LoadedFor({"add", dir / "b.lod", dir / "p.bmp"});
    EXPECT_NE(loaded.find("vantelm-imaging.so"), std::string::npos) << loaded;
    EXPECT_TRUE(LoadsImageLibraries(loaded)) << loaded;
}

}  // namespace
}  // namespace vantelm::test
