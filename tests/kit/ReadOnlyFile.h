// A file that the test process (and the programs it starts) cannot write,
// in a folder it cannot write either, also when the tests run as root,
// whom permissions do not stop: the process then takes the rights of the
// user "nobody" as its effective user until the object goes.
#pragma once

#include <string>

namespace vantelm::test {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(std::string path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // False when a root process could not give up its rights: the file is
    // writable all the same, and the test should be skipped.
    bool Holds() const { return FHolds; }

private:
    std::string FPath;
    std::string FFolder;
    bool FDroppedRoot = false;
    bool FHolds = false;
};

}  // namespace vantelm::test
