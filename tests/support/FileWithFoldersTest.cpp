// Making the folders of a path, and opening files that may need them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "support/FileWithFolders.h"
#include "support/SystemError.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

// Everything below a folder, as relative paths, to see what a call made.
std::vector<std::string> Tree(const std::string& root) {
    // The iterator gives entries in no fixed order, so they are sorted before a test compares them
    // with a literal list. A folder's name is a prefix of its contents' names and thus comes
    // first: existing, existing/a, existing/a/b.
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        entries.push_back(std::filesystem::relative(entry.path(), root).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Each test starts from a new folder holding one regular file, existing/file.bin. It serves as an
// obstacle where a path wants a folder, and its bytes show whether a call has touched it.
class FileWithFoldersTest : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override {
        std::filesystem::create_directory(dir / "existing");
        WriteFileBytes(dir / "existing/file.bin", TextBytes("a file"));
    }
};

TEST_F(FileWithFoldersTest, CreateFolderPathMakesWhatIsMissing) {
    struct Case {
        const char* what;
        std::string folder;
        bool result;
        std::vector<std::string> tree;  // everything below dir afterwards
    };
    const std::vector<std::string> before = {"existing", "existing/file.bin"};
    // The last case asks for folders below a regular file. That must return false and leave the
    // tree as it was, with no part of the path made.
    const std::vector<Case> cases = {
        {"existing folder", dir / "existing", true, before},
        {"existing folder with delimiter", dir / "existing/", true, before},
        {"empty text", "", true, before},
        {"three missing levels",
         dir / "existing/a/b/c",
         true,
         {"existing", "existing/a", "existing/a/b", "existing/a/b/c", "existing/file.bin"}},
        {"three missing levels with delimiter",
         dir / "x/y/z/",
         true,
         {"existing", "existing/file.bin", "x", "x/y", "x/y/z"}},
        {"below a regular file", dir / "existing/file.bin/a/b", false, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one folder, so what an earlier case made has to go first. remove_all
        // accepts a path that does not exist, which is so in the first round.
        std::filesystem::remove_all(dir / "x");
        std::filesystem::remove_all(dir / "existing/a");
        EXPECT_EQ(CreateFolderPath(c.folder), c.result);
        EXPECT_EQ(Tree(dir.Path()), c.tree);
    }
}

TEST_F(FileWithFoldersTest, CreateFolderPathTakesARelativeFolderFromTheCurrentOne) {
    const std::string cwd = std::filesystem::current_path().string();
    // The current folder belongs to the whole process. The result waits in made until the old
    // folder is back, so a failed expectation cannot leave later tests in the wrong place.
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    const bool made = CreateFolderPath("r1/r2/r3");
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    EXPECT_TRUE(made);
    EXPECT_TRUE(DirectoryExists(dir / "r1/r2/r3"));
}

TEST_F(FileWithFoldersTest, OnlyDispositionsThatMayCreateMakeFolders) {
    struct Case {
        uint32_t disposition;
        bool makes;
    };
    // The first two dispositions need a file that is already there, so making folders for them
    // could never help. The other three may create the file, and its two missing folders with it.
    for (const Case c : {Case{OPEN_EXISTING, false}, Case{TRUNCATE_EXISTING, false}, Case{OPEN_ALWAYS, true},
                         Case{CREATE_NEW, true}, Case{CREATE_ALWAYS, true}}) {
        SCOPED_TRACE(c.disposition);
        std::filesystem::remove_all(dir / "new");
        // Cleared so that the ENOENT checked below comes from this call and not from an earlier
        // round.
        SetLastError(0);
        const THandle handle =
            CreateFileWithFolders(dir / "new/deeper/f.bin", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  c.disposition, FILE_ATTRIBUTE_NORMAL, INVALID_HANDLE_VALUE);
        EXPECT_EQ(handle != INVALID_HANDLE_VALUE, c.makes);
        EXPECT_EQ(FileExists(dir / "new/deeper/f.bin"), c.makes);
        // Checks the topmost missing folder: an open that may not create must not leave even new
        // behind.
        EXPECT_EQ(DirectoryExists(dir / "new"), c.makes);
        if (c.makes) {
            CloseHandle(handle);
        } else {
            // The last error holds an errno value here, so the caller learns that the path was
            // missing.
            EXPECT_EQ(GetLastError(), static_cast<uint32_t>(ENOENT));
        }
    }
}

TEST_F(FileWithFoldersTest, DotDotStepsBackAsTextBeforeAnythingIsMade) {
    // "missing" does not exist: the system alone would fail on missing/..
    const std::string cwd = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    // As text, missing/.. cancels out and the dot drops away, which leaves made/f.bin. Only made
    // has to be created.
    const THandle handle =
        CreateFileWithFolders("missing/../made/./f.bin", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, INVALID_HANDLE_VALUE);
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    CloseHandle(handle);
    // The whole tree is compared, so a stray folder named missing would show up here.
    EXPECT_EQ(Tree(dir.Path()), (std::vector<std::string>{"existing", "existing/file.bin", "made", "made/f.bin"}));

    // An absolute path resolves the same way, and opening an existing file keeps its bytes.
    const THandle again = CreateFileWithFolders(dir / "missing/../existing/file.bin", GENERIC_READ, FILE_SHARE_READ,
                                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, INVALID_HANDLE_VALUE);
    // OPEN_ALWAYS opens the file if it exists and creates it only otherwise, so the old bytes must
    // survive. CREATE_ALWAYS would have emptied it.
    ASSERT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
    EXPECT_FALSE(DirectoryExists(dir / "missing"));
    EXPECT_EQ(ReadFileBytes(dir / "existing/file.bin"), TextBytes("a file"));
}

TEST_F(FileWithFoldersTest, AFolderThatExistsKeepsThePathTheSystemReaches) {
    // link/.. is "existing" to the system and dir as text. A create call must
    // reach the file that an open of the same path reads.
    std::filesystem::create_directory(dir / "existing/inner");
    // The link leads to existing/inner, so the system takes link/../file.bin to existing/file.bin.
    // Cancelled as text, the same path would name file.bin directly in dir.
    std::filesystem::create_directory_symlink(dir / "existing/inner", dir / "link");
    const std::string path = dir / "link/../file.bin";
    // The folder part, link/.., can be reached, so the path comes back unchanged.
    EXPECT_EQ(PathToCreate(path), path);
    const THandle handle = CreateFileWithFolders(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, INVALID_HANDLE_VALUE);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    CloseHandle(handle);
    // A file here would mean that the path had been shortened as text although its folder exists.
    EXPECT_FALSE(FileExists(dir / "file.bin"));
    EXPECT_EQ(ReadFileBytes(dir / "existing/file.bin"), TextBytes("a file"));
    // Here the folder part cannot be reached, since missing does not exist, so the text rule
    // applies and missing/.. is cut out.
    EXPECT_EQ(PathToCreate(dir / "missing/../file.bin"), dir / "file.bin");
}

TEST_F(FileWithFoldersTest, AFolderThatCannotBeMadeLeavesItsErrorForTheCaller) {
    // Starts from zero, so a nonzero code afterwards must have been set by the failed call.
    SetLastError(0);
    EXPECT_EQ(CreateFileWithFolders(dir / "existing/file.bin/sub/f.bin", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, INVALID_HANDLE_VALUE),
              INVALID_HANDLE_VALUE);
    // Taken at once, before further file calls have a chance to change the last error.
    const uint32_t code = GetLastError();
    EXPECT_NE(code, 0u);
    EXPECT_EQ(ReadFileBytes(dir / "existing/file.bin"), TextBytes("a file"));
    try {
        // The exception has to carry the code that the failed call left, so a caller can raise it
        // without passing the code along.
        RaiseSystemError();
    } catch (const EOSError& e) {
        EXPECT_EQ(e.ErrorCode(), code);
    }
}

}  // namespace
}  // namespace vantelm::test
