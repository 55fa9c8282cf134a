// Share modes must hold between two opens of one process and between
// processes: the container relies on them to keep a reader from seeing a
// half-written table and to keep two writers apart.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/WinFile.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

struct OpenMode {
    const char* what;
    uint32_t access;
    uint32_t share;
};

// The two opens the container makes, and two others that mark the limits.
constexpr OpenMode kWriter{"writer", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ};
constexpr OpenMode kReader{"reader", GENERIC_READ, FILE_SHARE_READ};
constexpr OpenMode kOpenReader{"reader sharing writes", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE};
constexpr OpenMode kLoneReader{"reader sharing nothing", GENERIC_READ, 0};

THandle Open(const std::string& path, const OpenMode& mode, uint32_t disposition = OPEN_EXISTING) {
    return CreateFileA(path.c_str(), mode.access, mode.share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       INVALID_HANDLE_VALUE);
}

// How an attempted open ended, as a child process reports it in its exit code.
enum Outcome : int { Admitted = 0, RefusedForSharing = 1, FailedOtherwise = 2 };

Outcome TryOpen(const std::string& path, const OpenMode& mode) {
    SetLastError(0);
    const THandle handle = Open(path, mode);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return Admitted;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION ? RefusedForSharing : FailedOtherwise;
}

// Runs the attempt in a forked child, which opens the file on its own.
Outcome TryOpenInChild(const std::string& path, const OpenMode& mode) {
    const pid_t child = fork();
    if (child == 0) _exit(TryOpen(path, mode));
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return FailedOtherwise;
    return static_cast<Outcome>(WEXITSTATUS(status));
}

struct SharingCase {
    OpenMode first;
    OpenMode second;
    bool admitted;
    friend void PrintTo(const SharingCase& c, std::ostream* out) { *out << c.first.what << " then " << c.second.what; }
};

class FileSharingTest : public ::testing::TestWithParam<SharingCase> {
protected:
    TempDir dir;
    std::string path = dir / "shared.bin";
    void SetUp() override { WriteFileBytes(path, TextBytes("content")); }
};

TEST_P(FileSharingTest, SecondOpenIsDecidedBySharingInThisProcessAndInAnother) {
    const SharingCase& c = GetParam();
    const Outcome expected = c.admitted ? Admitted : RefusedForSharing;
    const THandle first = Open(path, c.first);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_EQ(TryOpen(path, c.second), expected) << "in this process";
    EXPECT_EQ(TryOpenInChild(path, c.second), expected) << "in a child process";
    CloseHandle(first);
    // closing the first open lifts whatever it refused
    EXPECT_EQ(TryOpen(path, c.second), Admitted);
    EXPECT_EQ(TryOpenInChild(path, c.second), Admitted);
}

INSTANTIATE_TEST_SUITE_P(Modes, FileSharingTest,
                         ::testing::Values(SharingCase{kWriter, kWriter, false}, SharingCase{kWriter, kReader, false},
                                           SharingCase{kReader, kWriter, false}, SharingCase{kReader, kReader, true},
                                           // each side only does what the other shares
                                           SharingCase{kWriter, kOpenReader, true},
                                           SharingCase{kOpenReader, kReader, true},
                                           SharingCase{kLoneReader, kReader, false},
                                           SharingCase{kReader, kLoneReader, false}));

TEST(FileSharing, AWriterInAnotherProcessKeepsThisOneOutUntilItCloses) {
    TempDir dir;
    const std::string path = dir / "held.bin";
    WriteFileBytes(path, TextBytes("content"));
    int opened[2], release[2];
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(release[1]);  // else its own copy keeps the release pipe open
        const THandle handle = Open(path, kWriter);
        const char ok = handle != INVALID_HANDLE_VALUE ? 'y' : 'n';
        char ignored;
        _exit(write(opened[1], &ok, 1) == 1 && read(release[0], &ignored, 1) >= 0 ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    char ok = 0;
    ASSERT_EQ(read(opened[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    SetLastError(0);
    EXPECT_EQ(Open(path, kReader), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_NE(SysErrorMessage(GetLastError()).find("being used by another process"), std::string::npos)
        << SysErrorMessage(GetLastError());

    close(release[1]);  // the child's read returns and it exits, closing the file
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (int fd : {opened[0], opened[1], release[0]}) close(fd);
    EXPECT_EQ(TryOpen(path, kReader), Admitted);
}

TEST(FileSharing, ARefusedOpenThatWouldCreateOrTruncateLeavesTheFileAlone) {
    TempDir dir;
    const std::string path = dir / "held.bin";
    const Bytes content = TextBytes("must survive");
    WriteFileBytes(path, content);
    const THandle holder = Open(path, kReader);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    for (const uint32_t disposition : {CREATE_ALWAYS, TRUNCATE_EXISTING, OPEN_ALWAYS}) {
        SetLastError(0);
        EXPECT_EQ(Open(path, kWriter, disposition), INVALID_HANDLE_VALUE) << disposition;
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << disposition;
        EXPECT_EQ(ReadFileBytes(path), content) << disposition;
    }
    CloseHandle(holder);
}

}  // namespace
}  // namespace vantelm::test
