/*
 * Checks whether the settings file belongs beside the executable or in the configuration folder,
 * one table row per situation. The executable's path, the configuration folder and the write check
 * are all handed over in TSettingsPlaces, so a read-only folder is played by a lambda and needs no
 * real permissions.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/SettingsLocation.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/TempDir.h"

namespace vantelm {
namespace {

struct Case {
    const char* name;
    const char* executable;  // inside the test folder
    const char* existing;    // a file made there first, or null
    bool folderWritable;
    bool configKnown;
    const char* expected;  // inside the test folder; "<config>" for the configuration folder's file
};

TEST(SettingsLocation, InstalledCopiesUseTheConfigFolderOthersTheirOwn) {
    // An applications entry counts only when it bears the program's own name. Otherwise a file
    // already beside the executable wins, then a writable folder, then the configuration folder,
    // and with none of these the executable's folder after all.
    const Case cases[] = {
        {"installed", "usr/bin/deltascan", "usr/share/applications/org.vantelm.deltascan.desktop", true, true,
         "<config>"},
        {"bin without desktop entry", "opt/bin/deltascan", nullptr, true, true, "opt/bin/deltascan.ini"},
        {"another program's entry", "usr/bin/deltascan", "usr/share/applications/org.vantelm.packfill.desktop", true,
         true, "usr/bin/deltascan.ini"},
        {"portable, writable", "unpacked/deltascan", nullptr, true, true, "unpacked/deltascan.ini"},
        {"portable, file kept", "cd/deltascan", "cd/deltascan.ini", false, true, "cd/deltascan.ini"},
        {"read-only folder", "cd/deltascan", nullptr, false, true, "<config>"},
        {"read-only, no config folder", "cd/deltascan", nullptr, false, false, "cd/deltascan.ini"},
        {"extension replaced", "unpacked/deltascan.bin", nullptr, true, true, "unpacked/deltascan.ini"},
    };
    for (const Case& c : cases) {
        // A new folder for each row keeps the "cd/deltascan.ini" made for one row from deciding
        // the next.
        test::TempDir dir;
        if (c.existing != nullptr) {
            std::filesystem::create_directories(std::filesystem::path(dir / c.existing).parent_path());
            test::WriteFileBytes(dir / c.existing, {});
        }
        TSettingsPlaces places;
        // Only the path is given; no executable is created there.
        places.Executable = dir / c.executable;
        places.ConfigHome = c.configKnown ? dir / "home/.config" : "";
        places.CanWriteIn = [&](const std::string&) { return c.folderWritable; };
        const std::string expected =
            std::string(c.expected) == "<config>" ? dir / "home/.config/vantelm/deltascan.ini" : dir / c.expected;
        EXPECT_EQ(SettingsPath("deltascan", places), expected) << c.name;
    }
}

}  // namespace
}  // namespace vantelm
