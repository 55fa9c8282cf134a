// The archive reaches its device once a change is reported done: an add or
// a delete on its own syncs at its end, a batch once at its end (not once a
// file), and a sync that fails is the write error it is.
#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "platform/Exceptions.h"
#include "tests/kit/FaultInjection.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {
namespace {

class SyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(path, BuildTestArchive(SizedLayout(), {{"a", PatternBytes(20, 1)}, {"b", PatternBytes(20, 2)}}));
        kind.Load(path);
        FaultInjection::Reset();
    }
    void TearDown() override { FaultInjection::Reset(); }

    void Add(const std::string& name, uint8_t seed) { kind->AddFile(name, *MemoryStreamOf(PatternBytes(30, seed))); }

    TempDir dir;
    std::string path = dir / "a.arc";
    TestKind kind{TKtVariant::Adder, SizedLayout()};
};

TEST_F(SyncTest, AnAddOrADeleteOnItsOwnSyncsOnceAtItsEnd) {
    Add("c", 3);
    EXPECT_EQ(FaultInjection::SyncsSeen(), 1);
    kind->DeleteFiles({"a", "b"});
    EXPECT_EQ(FaultInjection::SyncsSeen(), 2);
}

TEST_F(SyncTest, ABatchSyncsOnceWhenItEnds) {
    {
        const TKtQvFiles::TWriteBatch batch(kind.Files());
        for (uint8_t k = 0; k < 5; ++k) Add("n" + std::to_string(k), k);
        kind->DeleteFiles({"a"});
        EXPECT_EQ(FaultInjection::SyncsSeen(), 0);
    }
    EXPECT_EQ(FaultInjection::SyncsSeen(), 1);
    // Nothing written, nothing to sync.
    { const TKtQvFiles::TWriteBatch batch(kind.Files()); }
    EXPECT_EQ(FaultInjection::SyncsSeen(), 1);
}

TEST_F(SyncTest, ASyncThatFailsAtTheBatchsEndIsReportedAndTheFilesStay) {
    FaultInjection::FailSyncs(EIO);
    bool reported = false;
    try {
        const TKtQvFiles::TWriteBatch batch(kind.Files());
        Add("c", 3);
        Add("d", 4);
    } catch (const EWriteError& e) {
        reported = true;
        EXPECT_NE(e.Message().find("a.arc"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find(SysErrorMessage(EIO)), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(reported);
    EXPECT_EQ(FaultInjection::SyncsSeen(), 1);
    FaultInjection::Reset();
    TestKind fresh(TKtVariant::Adder, SizedLayout());
    fresh.Load(path);
    EXPECT_EQ(fresh->Count(), 4);
}

// A failure that ends the batch early is the one reported, not the sync's.
TEST_F(SyncTest, AFailureInsideTheBatchIsReportedRatherThanTheSync) {
    FaultInjection::FailSyncs(EIO);
    bool reported = false;
    try {
        const TKtQvFiles::TWriteBatch batch(kind.Files());
        Add("c", 3);
        throw std::runtime_error("the second file");
    } catch (const std::runtime_error& e) {
        reported = true;
        EXPECT_STREQ(e.what(), "the second file");
    }
    EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace vantelm::test
