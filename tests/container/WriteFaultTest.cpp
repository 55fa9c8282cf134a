// A write that fails anywhere inside AddFile leaves the archive on disk with
// its previous table and every earlier file's bytes.
#include <gtest/gtest.h>

#include "platform/FaultInjection.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

struct FaultCase {
    const char* what;
    TKtQvTableLayout layout;
    std::string name;      // the file added
    size_t size;           // its size; large ones are copied in several writes
    TKtPackLevel packLevel;
    friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.what; }
};

class WriteFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void TearDown() override { FaultInjection::Reset(); }
    TempDir dir;
};

TEST_P(WriteFaultTest, EveryWriteFailingInTurnLosesNothing) {
    const FaultCase& c = GetParam();
    const std::string archive = dir / "a.arc";
    const std::string source = dir / "source.bin";
    // a and b lie right after the table, so adding a file moves them first
    const std::vector<TestEntry> entries = {{"a", PatternBytes(40, 1)}, {"b", PatternBytes(300'000, 2)}};
    WriteFileBytes(source, PatternBytes(c.size, 3));

    bool succeeded = false;
    for (int64_t allowed = 0; !succeeded && allowed < 100; ++allowed) {
        WriteFileBytes(archive, BuildTestArchive(c.layout, entries));
        TestKind before(TKtVariant::Adder, c.layout);
        before.Load(archive);
        const Bytes tableBefore(before->TableBytes().begin(), before->TableBytes().end());

        TestKind kind(TKtVariant::Adder, c.layout);
        kind.Load(archive);
        TFileStream data(source, fmOpenRead | fmShareDenyWrite);
        FaultInjection::FailWritesAfter(allowed);
        try {
            kind->AddFile(c.name, data, -1, c.packLevel);
            succeeded = true;
        } catch (const EStreamError&) {
        }
        FaultInjection::Reset();
        if (succeeded) break;

        TestKind after(TKtVariant::Adder, c.layout);
        after.Load(archive);
        const Bytes tableAfter(after->TableBytes().begin(), after->TableBytes().end());
        EXPECT_EQ(tableAfter, tableBefore) << c.what << ": write " << allowed << " failed";
        const Bytes file = ReadFileBytes(archive);
        for (int32_t i = 0; i < after->Count(); ++i) {
            const auto& expected = entries[static_cast<size_t>(i)].data;
            EXPECT_EQ(Slice(file, static_cast<size_t>(after->DataOffset(i)), expected.size()), expected)
                << c.what << ": write " << allowed << " failed, file " << i;
        }
    }
    EXPECT_TRUE(succeeded) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    AddFile, WriteFaultTest,
    ::testing::Values(FaultCase{"new small file", SizedLayout(), "c", 100, plNone},
                      FaultCase{"new file in several pieces", SizedLayout(), "c", 700'000, plNone},
                      FaultCase{"new packed file", PackedLayout(), "c", 400'000, plDefault},
                      FaultCase{"replacement at the end", SizedLayout(), "A", 500, plNone}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace vantelm::test
