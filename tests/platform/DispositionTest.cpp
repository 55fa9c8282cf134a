// Creation dispositions: which opens create, which truncate, which fail.
// The container writes with OPEN_ALWAYS because it must never cut an archive
// short, so "never truncates" matters as much as "creates".
#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "platform/WinFile.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

// Runs CreateFileA on a missing and on a present file for each of five dispositions, then checks
// the handle, the error, the size and the bytes left on disk. A table row gives the starting state
// and the expected result, and one parameterized body takes its failing or its succeeding branch
// from that row. Two plain tests add a folder and an empty name, which must be refused even with
// OPEN_ALWAYS.
constexpr uint32_t kReadWrite = GENERIC_READ | GENERIC_WRITE;

struct DispositionCase {
    const char* what;
    uint32_t disposition;
    bool fileExists;
    // The failing rows expect errno values, ENOENT or EEXIST, from GetLastError.
    uint32_t error;  // 0: the open succeeds
    // Read only when error is 0; a failing row is checked against fileExists instead.
    bool truncates;  // the file is empty afterwards (a created file is empty too)
    friend void PrintTo(const DispositionCase& c, std::ostream* out) { *out << c.what; }
};

class DispositionTest : public ::testing::TestWithParam<DispositionCase> {};

TEST_P(DispositionTest, CreatesTruncatesOrFailsAsTheDispositionSays) {
    const DispositionCase& c = GetParam();
    TempDir dir;
    const std::string path = dir / "file.bin";
    const Bytes content = TextBytes("old content");
    if (c.fileExists) WriteFileBytes(path, content);

    // No row expects this value, so the check below passes only if the failed open sets the error
    // itself.
    SetLastError(12345);
    const THandle handle = CreateFileA(path.c_str(), kReadWrite, FILE_SHARE_READ, nullptr, c.disposition,
                                       FILE_ATTRIBUTE_NORMAL, INVALID_HANDLE_VALUE);
    if (c.error != 0) {
        EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
        // A refused open must neither create a missing file nor remove a present one.
        EXPECT_EQ(FileExists(path), c.fileExists);
        if (c.fileExists) {
            EXPECT_EQ(ReadFileBytes(path), content);
        }
        return;
    }
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // "old content" has 11 bytes, so OpenAlwaysPresent expects 11 here and CreateAlwaysPresent 0.
    EXPECT_EQ(FileSizeOf(handle), c.truncates ? 0 : static_cast<int64_t>(content.size()));
    CloseHandle(handle);
    EXPECT_EQ(ReadFileBytes(path), c.truncates ? Bytes{} : content);
}

// The labels become test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Dispositions, DispositionTest,
    ::testing::Values(DispositionCase{"OpenExistingMissing", OPEN_EXISTING, false, ENOENT, false},
                      DispositionCase{"OpenExistingPresent", OPEN_EXISTING, true, 0, false},
                      DispositionCase{"OpenAlwaysMissing", OPEN_ALWAYS, false, 0, true},
                      DispositionCase{"OpenAlwaysPresent", OPEN_ALWAYS, true, 0, false},
                      DispositionCase{"CreateNewMissing", CREATE_NEW, false, 0, true},
                      DispositionCase{"CreateNewPresent", CREATE_NEW, true, EEXIST, false},
                      DispositionCase{"CreateAlwaysMissing", CREATE_ALWAYS, false, 0, true},
                      DispositionCase{"CreateAlwaysPresent", CREATE_ALWAYS, true, 0, true},
                      DispositionCase{"TruncateExistingMissing", TRUNCATE_EXISTING, false, ENOENT, false},
                      DispositionCase{"TruncateExistingPresent", TRUNCATE_EXISTING, true, 0, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Disposition, AFolderIsNotAFile) {
    TempDir dir;
    for (const uint32_t access : {GENERIC_READ, kReadWrite}) {
        for (const uint32_t disposition : {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS}) {
            SetLastError(0);
            EXPECT_EQ(CreateFileA(dir.Path().c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, INVALID_HANDLE_VALUE),
                      INVALID_HANDLE_VALUE)
                << access << " " << disposition;
            // Any nonzero code will do here; the last error was cleared before the open.
            EXPECT_NE(GetLastError(), 0u);
        }
    }
    EXPECT_TRUE(DirectoryExists(dir.Path()));
}

// OPEN_ALWAYS creates a missing file, but an empty name must still end in ENOENT.
TEST(Disposition, NoNameOpensNothing) {
    SetLastError(0);
    EXPECT_EQ(CreateFileA("", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                          INVALID_HANDLE_VALUE),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<uint32_t>(ENOENT));
}

}  // namespace
}  // namespace vantelm::test
