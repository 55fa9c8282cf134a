// An extract interrupted while it writes a large file: by Ctrl+C (SIGINT),
// SIGTERM, kill -9 or a file-size limit. No part of a file is ever left
// under its name, so a second run writes it whole; what a signal that can
// be caught interrupts leaves nothing behind at all.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/cli/ChildProgram.h"
#include "tests/cli/LargeContent.h"
#include "tests/kit/Archives.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kUnpacked = 96 * 1024 * 1024;

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (fs::exists(folder))
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// Waits until the run has started a file in the folder.
bool AFileAppears(const std::string& folder) {
    for (int waited = 0; waited < 20'000; ++waited) {
        if (!FilesIn(folder).empty()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

struct Interruption {
    const char* what;
    int signal;             // sent once the file is being written; 0: none
    int64_t fileSizeLimit;  // RLIMIT_FSIZE of the run; -1: none
    // What the run ends with, and whether its temporary file may stay.
    std::function<::testing::AssertionResult(const ChildProgram::Ended&)> ended;
    bool leavesTemporary;
    friend void PrintTo(const Interruption& c, std::ostream* out) { *out << c.what; }
};

::testing::AssertionResult EndedBy(const ChildProgram::Ended& r, int signal) {
    if (r.signal == signal) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "status " << r.status << ", signal " << r.signal << ": " << r.err;
}

const Interruption kInterruptions[] = {
    {"Ctrl+C", SIGINT, -1, [](const auto& r) { return EndedBy(r, SIGINT); }, false},
    {"SIGTERM", SIGTERM, -1, [](const auto& r) { return EndedBy(r, SIGTERM); }, false},
    {"kill -9", SIGKILL, -1, [](const auto& r) { return EndedBy(r, SIGKILL); }, true},
    {"a file-size limit", 0, 8 * 1024 * 1024,
     [](const auto& r) {
         if (r.status == 2 && r.err.find("big.bin\": File too large") != std::string::npos)
             return ::testing::AssertionSuccess();
         return ::testing::AssertionFailure() << "status " << r.status << ", signal " << r.signal << ": " << r.err;
     },
     false},
};

class ExtractInterruptionTest : public ::testing::TestWithParam<Interruption> {};

TEST_P(ExtractInterruptionTest, LeavesNoPartOfAFileUnderItsName) {
    const Interruption& c = GetParam();
    TempDir dir;
    const std::string archive = dir / "big.lod";
    WriteFileBytes(archive, NewLod("QVVI", "bitmaps", {{"big.bin", PackedDataRecord("big.bin", PackedLargeContent(kUnpacked), kUnpacked)}}));

    const uint32_t crc = LargeContentCrc(kUnpacked);
    constexpr int kRounds = 2;
    int interrupted = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string out = dir / ("out" + std::to_string(round));
        ChildProgram run(VANTELM_PROGRAM, {"extract", "-q", archive, "-C", out}, {.stdoutPath = {}, .fileSizeLimit = c.fileSizeLimit});
        if (c.signal != 0) {
            ASSERT_TRUE(AFileAppears(out));
            run.Signal(c.signal);
        }
        const ChildProgram::Ended ended = run.Wait();
        // A busy machine may let the run finish before the signal comes.
        const bool finished = ended.status == 0 && c.signal != 0;
        if (!finished) {
            ++interrupted;
            EXPECT_TRUE(c.ended(ended));
        }
        for (const std::string& name : FilesIn(out)) {
            if (name == "big.bin") {
                EXPECT_TRUE(finished) << "a file under its name from an interrupted run";
                EXPECT_EQ(FileCrc(out + "/big.bin"), crc) << "a part of the file under its name";
                fs::remove(out + "/big.bin");
            } else {
                EXPECT_TRUE(c.leavesTemporary) << name << " left behind";
            }
        }

        // A second run finds nothing in its way and writes the file whole.
        const ChildProgram::Ended again = ChildProgram(VANTELM_PROGRAM, {"extract", "-q", archive, "-C", out}).Wait();
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(FileCrc(out + "/big.bin"), crc);
        fs::remove_all(out);
    }
    EXPECT_GT(interrupted, 0);
}

INSTANTIATE_TEST_SUITE_P(Interruptions, ExtractInterruptionTest, ::testing::ValuesIn(kInterruptions),
                         [](const ::testing::TestParamInfo<Interruption>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace vantelm::test
