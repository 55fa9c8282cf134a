// vantelm check end to end: its lines, its JSON and its exit status over
// sound, damaged and unreadable archives.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/cli/RunProgram.h"
#include "tests/kit/Archives.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

ProgramResult Vantelm(const std::vector<std::string>& args) { return RunProgram(VANTELM_PROGRAM, args); }

class CheckCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(sound, OldLod({{"a", PatternBytes(30, 1)}}));
        // b's bytes begin inside a's; bell's packing is damaged
        WriteFileBytes(damaged, ByteBuilder()
                                    .Raw(OldLod({{"a", PatternBytes(30, 1)},
                                                 {"b", PatternBytes(30, 2)},
                                                 {"bell\x07", PatternBytes(300, 3), 400, true}}))
                                    .PatchI32(92 + 32 + 16, 92 + 96 + 10)
                                    .Build());
    }
    TempDir dir;
    std::string sound = dir / "sound.lod", damaged = dir / "damaged.lod";
};

TEST_F(CheckCommandTest, OneLinePerDamagedFileASummaryAndTheStatus) {
    ProgramResult r = Vantelm({"check", sound});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, sound + ": 1 file, sound\n");

    r = Vantelm({"check", sound, damaged});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, sound + ": 1 file, sound\n" + damaged + ": b (index 1): its bytes overlap those of a (index 0)\n" +
                         damaged + ": bell\\x07 (index 2): Packed data is damaged\n" + damaged +
                         ": 3 files, 2 damaged\n");
    r = Vantelm({"check", "-q", damaged});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("3 files"), std::string::npos) << r.out;  // no summary

    // an archive that cannot be read fails, and the next is checked all the same
    r = Vantelm({"check", "--json", dir / "missing.lod", damaged});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("missing.lod"), std::string::npos) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json["archives"].size(), 2u);
    EXPECT_TRUE(json["archives"][0].contains("failure"));
    const auto& checked = json["archives"][1];
    EXPECT_EQ(checked["sound"], false);
    EXPECT_EQ(checked["count"], 3);
    ASSERT_EQ(checked["damaged"].size(), 2u);
    EXPECT_EQ(checked["damaged"][1]["name"], "bell\x07");
    EXPECT_EQ(checked["damaged"][1]["problems"][0], "Packed data is damaged");
}

}  // namespace
}  // namespace vantelm::test
