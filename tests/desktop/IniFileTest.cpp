/*
 * Exercises TIniFile against real files in a temporary folder. A file is read through ReadString,
 * changed through WriteString and saved by UpdateFile, after which the tests compare the file byte
 * for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/IniFile.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/TempDir.h"

namespace vantelm {
namespace {

using test::TextBytes;

// Reads raw bytes, so that line ends and a byte order mark take part in the comparison.
std::string FileText(const std::string& path) {
    const test::Bytes bytes = test::ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

TEST(IniFile, MissingFileReadsEmptyAndIsWrittenInTheWindowsForm) {
    test::TempDir dir;
    // Neither folder exists yet, so UpdateFile has to create both before it can write.
    const std::string path = dir / "sub/folder/deltascan.ini";
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("General", "Original File"), "");
    EXPECT_EQ(ini.ReadString("General", "Original File", "none"), "none");
    ini.WriteString("General", "Original File", "/games/My Game/data.lod");
    // An empty value is still written, as a key with nothing after the equals sign.
    ini.WriteString("General", "Modified File", "");
    ini.UpdateFile();
    EXPECT_EQ(FileText(path), "[General]\r\nOriginal File=/games/My Game/data.lod\r\nModified File=\r\n");
}

TEST(IniFile, KeepsOtherSectionsKeysAndBackslashes) {
    test::TempDir dir;
    const std::string path = dir / "deltascan.ini";
    test::WriteFileBytes(path, TextBytes("[Window]\r\nLeft=10\r\n\r\n[general]\r\nmodified file=C:\\Games\\old.lod\r\n"
                                         "Theme=dark\r\n"));
    TIniFile ini(path);
    // Sections and keys are found regardless of case. A changed key keeps its place and the
    // spelling in the file, and a new key goes to the end of its section.
    EXPECT_EQ(ini.ReadString("GENERAL", "Modified File"), "C:\\Games\\old.lod");
    ini.WriteString("General", "Modified File", "D:\\Work\\data.lod");
    ini.WriteString("General", "Original File", "C:\\Games\\data.lod");
    ini.UpdateFile();
    EXPECT_EQ(FileText(path),
              "[Window]\r\nLeft=10\r\n\r\n\r\n[general]\r\nmodified file=D:\\Work\\data.lod\r\nTheme=dark\r\n"
              "Original File=C:\\Games\\data.lod\r\n");
}

TEST(IniFile, AByteOrderMarkIsReadPastAndNotWritten) {
    test::TempDir dir;
    const std::string path = dir / "deltascan.ini";
    test::WriteFileBytes(path, TextBytes("\xEF\xBB\xBF[General]\r\nOriginal File=/a.lod\r\n"));
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("General", "Original File"), "/a.lod");
    ini.WriteString("General", "Modified File", "/b.lod");
    ini.UpdateFile();
    EXPECT_EQ(FileText(path), "[General]\r\nOriginal File=/a.lod\r\nModified File=/b.lod\r\n");
}

TEST(IniFile, UnwritablePathIsReportedWithThePath) {
    test::TempDir dir;
    const std::string path = dir / "deltascan.ini";
    // A folder at the file's own path makes the write fail.
    std::filesystem::create_directory(path);  // even root cannot write a file over a folder
    TIniFile ini(path);
    // This stands outside the try block because storing a value must not fail. The path is first
    // written to by UpdateFile, which is where the error is expected.
    ini.WriteString("General", "Original File", "a.lod");
    try {
        ini.UpdateFile();
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + path);
    }
}

}  // namespace
}  // namespace vantelm
