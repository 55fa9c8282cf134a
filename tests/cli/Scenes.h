// Archives set up for vantelm commands that run against each other or are
// interrupted, and what the archives hold afterwards. Each table row of
// RacingTest and InterruptionTest is built from these.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/kit/Bytes.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {

// Where one round runs: a fresh folder with the archive in it.
struct Scene {
    const TempDir& dir;
    std::string archive;
};

using SetUp = std::function<void(const Scene&)>;
// A command's arguments after "vantelm".
using Command = std::function<std::vector<std::string>(const Scene&)>;

// Every file of the archive at path: name to stored bytes.
using StoredFiles = std::map<std::string, Bytes>;
StoredFiles StoredOf(const std::string& path);

// The names in the folder, sorted.
std::vector<std::string> FolderListing(const std::string& folder);

// A LOD archive of a few MB, old-style or new-style, whose file b was
// replaced by larger data, so that a compact has bytes to take out; beside
// it, in the folder "in", the file "new" to add.
SetUp LodWithLeftovers(bool newStyle);

// How long command takes alone on an archive set up so: the rounds of a
// table start or stop the other party at moments spread over that time.
std::chrono::steady_clock::duration TimeAlone(const std::string& archiveName, const SetUp& setUp,
                                              const Command& command);

// A row's description as a test name: letters and digits, the rest "_".
std::string TestNameOf(const std::string& what);

std::vector<std::string> CompactCommand(const Scene& scene);
std::vector<std::string> AddNewCommand(const Scene& scene);
std::vector<std::string> DeleteBCommand(const Scene& scene);

}  // namespace vantelm::test
