// A write that fails anywhere inside AddFile leaves the archive on disk with
// its previous table and every earlier file's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "tests/kit/FaultInjection.h"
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

// How the writes of an add fail: a device error or a full disk on one write
// (taken in turn for every write of the add), or a disk that fills up at a
// size (taken in steps past the archive's length).
enum class Fault { DeviceError, NoSpace, DiskFull };

struct FaultKind {
    Fault fault;
    const char* what;
};

const FaultKind kFaults[] = {
    {Fault::DeviceError, "device error on write"},
    {Fault::NoSpace, "no space on write"},
    {Fault::DiskFull, "disk full past byte"},
};

class WriteFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void TearDown() override { FaultInjection::Reset(); }

    // Arms the fault for attempt number step.
    void Arm(const FaultKind& kind, int64_t step, int64_t archiveLength) {
        switch (kind.fault) {
            case Fault::DeviceError: FaultInjection::FailWrite(step, EIO); break;
            case Fault::NoSpace: FaultInjection::FailWrite(step, ENOSPC); break;
            case Fault::DiskFull:
                FaultInjection::LimitFileSize(archiveLength + step * static_cast<int64_t>(GetParam().size / 7));
                break;
        }
    }

    TempDir dir;
};

TEST_P(WriteFaultTest, EveryWriteFailingInTurnLosesNothing) {
    const FaultCase& c = GetParam();
    const std::string archive = dir / "a.arc";
    const std::string source = dir / "source.bin";
    // a and b lie right after the table, so adding a file moves them first
    const std::vector<TestEntry> entries = {{"a", PatternBytes(40, 1)}, {"b", PatternBytes(300'000, 2)}};
    const Bytes original = BuildTestArchive(c.layout, entries);
    WriteFileBytes(source, PatternBytes(c.size, 3));

    for (const FaultKind& fault : kFaults) {
        bool succeeded = false;
        for (int64_t step = 0; !succeeded && step < 100; ++step) {
            const std::string when = std::string(c.what) + ", " + fault.what + " " + std::to_string(step);
            WriteFileBytes(archive, original);
            TestKind kind(TKtVariant::Adder, c.layout);
            kind.Load(archive);
            const Bytes tableBefore(kind->TableBytes().begin(), kind->TableBytes().end());
            TFileStream data(source, fmOpenRead | fmShareDenyWrite);
            Arm(fault, step, static_cast<int64_t>(original.size()));
            try {
                kind->AddFile(c.name, data, -1, c.packLevel);
                succeeded = true;
            } catch (const EStreamError&) {
            }
            FaultInjection::Reset();
            if (succeeded) break;

            // the container still describes what the file holds
            EXPECT_TRUE(std::ranges::equal(kind->TableBytes(), tableBefore)) << when;
            TestKind after(TKtVariant::Adder, c.layout);
            after.Load(archive);
            const Bytes tableAfter(after->TableBytes().begin(), after->TableBytes().end());
            EXPECT_EQ(tableAfter, tableBefore) << when;
            const Bytes file = ReadFileBytes(archive);
            for (int32_t i = 0; i < after->Count(); ++i) {
                const auto& expected = entries[static_cast<size_t>(i)].data;
                EXPECT_EQ(Slice(file, static_cast<size_t>(after->DataOffset(i)), expected.size()), expected)
                    << when << ", file " << i;
            }
        }
        EXPECT_TRUE(succeeded) << c.what << ", " << fault.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AddFile, WriteFaultTest,
    ::testing::Values(FaultCase{"new small file", SizedLayout(), "c", 100, plNone},
                      FaultCase{"new file in several pieces", SizedLayout(), "c", 700'000, plNone},
                      FaultCase{"new packed file", PackedLayout(), "c", 400'000, plDefault},
                      FaultCase{"replacement at the end", SizedLayout(), "A", 500, plNone},
                      FaultCase{"smaller replacement in place", SizedLayout(), "a", 25, plNone},
                      FaultCase{"same-size replacement of the last file", SizedLayout(), "b", 300'000, plNone},
                      FaultCase{"last file growing in place", SizedLayout(), "b", 700'000, plNone},
                      FaultCase{"new file over data below a reserve", PackedLayout(4, 320092), "c", 100, plNone}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace vantelm::test
