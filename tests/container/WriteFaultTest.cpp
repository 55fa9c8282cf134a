// A write that fails anywhere inside AddFile leaves the archive on disk with
// its previous table and every earlier file's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "tests/kit/FaultInjection.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

struct FaultCase {
    const char* what;
    TKtQvTableLayout layout;
    std::string name;  // the file added
    size_t size;       // its size; large ones are copied in several writes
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

    // The case's add of its file, with the fault armed for attempt step;
    // answers whether it succeeded. A failure must be a stream error.
    bool AddWithFault(TKtQvFiles& files, const FaultKind& fault, int64_t step) {
        const int64_t length = static_cast<int64_t>(ReadFileBytes(archive).size());
        TFileStream data(source, fmOpenRead | fmShareDenyWrite);
        Arm(fault, step, length);
        bool succeeded = false;
        try {
            files.AddFile(GetParam().name, data, -1, GetParam().packLevel);
            succeeded = true;
        } catch (const EStreamError&) {
        }
        FaultInjection::Reset();
        return succeeded;
    }

    // Runs attempt for every fault at step 0, 1, ... until the add succeeds.
    void ForEveryFault(const std::function<bool(const FaultKind&, int64_t step, const std::string& when)>& attempt) {
        for (const FaultKind& fault : kFaults) {
            bool succeeded = false;
            for (int64_t step = 0; !succeeded && step < 100; ++step)
                succeeded =
                    attempt(fault, step, std::string(GetParam().what) + ", " + fault.what + " " + std::to_string(step));
            EXPECT_TRUE(succeeded) << GetParam().what << ", " << fault.what;
        }
    }

    // After a failed add: the archive on disk holds exactly these files.
    void ExpectHolds(const std::vector<TestEntry>& expected, const std::string& when) {
        TestKind after(TKtVariant::Adder, GetParam().layout);
        after.Load(archive);
        ASSERT_EQ(after->Count(), static_cast<int32_t>(expected.size())) << when;
        const Bytes file = ReadFileBytes(archive);
        for (const TestEntry& entry : expected) {
            int32_t index = -1;
            ASSERT_TRUE(after->FindByName(entry.name, index)) << when << ", " << entry.name;
            EXPECT_EQ(Slice(file, static_cast<size_t>(after->DataOffset(index)), entry.data.size()), entry.data)
                << when << ", " << entry.name;
        }
    }

    TempDir dir;
    const std::string archive = dir / "a.arc";
    const std::string source = dir / "source.bin";
    // a and b lie right after the table, so adding a file moves them first
    const std::vector<TestEntry> entries = {{"a", PatternBytes(40, 1)}, {"b", PatternBytes(300'000, 2)}};
};

TEST_P(WriteFaultTest, EveryWriteFailingInTurnLosesNothing) {
    const Bytes original = BuildTestArchive(GetParam().layout, entries);
    WriteFileBytes(source, PatternBytes(GetParam().size, 3));
    ForEveryFault([&](const FaultKind& fault, int64_t step, const std::string& when) {
        WriteFileBytes(archive, original);
        TestKind kind(TKtVariant::Adder, GetParam().layout);
        kind.Load(archive);
        const Bytes tableBefore(kind->TableBytes().begin(), kind->TableBytes().end());
        if (AddWithFault(kind.Files(), fault, step)) return true;
        // the container still describes what the file holds
        EXPECT_TRUE(std::ranges::equal(kind->TableBytes(), tableBefore)) << when;
        TestKind after(TKtVariant::Adder, GetParam().layout);
        after.Load(archive);
        EXPECT_TRUE(std::ranges::equal(after->TableBytes(), tableBefore)) << when;
        ExpectHolds(entries, when);
        return false;
    });
}

// The same after an add that succeeded in the same batch: the table the
// failure puts back is the one that add wrote, which the container keeps
// no copy of, and no check of the file comes in between.
TEST_P(WriteFaultTest, AFailureAfterAnAddOfTheSameBatchLosesNothing) {
    const Bytes original = BuildTestArchive(GetParam().layout, entries);
    WriteFileBytes(source, PatternBytes(GetParam().size, 3));
    std::vector<TestEntry> expected = entries;
    expected[0].data = PatternBytes(40, 4);  // replaces a: the table keeps its size
    ForEveryFault([&](const FaultKind& fault, int64_t step, const std::string& when) {
        WriteFileBytes(archive, original);
        TestKind kind(TKtVariant::Adder, GetParam().layout);
        kind.Load(archive);
        {
            const TKtQvFiles::TWriteBatch batch(kind.Files());
            kind->AddFile("a", *MemoryStreamOf(expected[0].data));
            const Bytes tableBefore(kind->TableBytes().begin(), kind->TableBytes().end());
            if (AddWithFault(kind.Files(), fault, step)) return true;
            EXPECT_TRUE(std::ranges::equal(kind->TableBytes(), tableBefore)) << when;
        }
        ExpectHolds(expected, when);
        return false;
    });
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
