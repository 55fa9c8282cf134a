// The folder extract writes into. Files are created through the folder's
// own handle, one path component at a time, so that nothing lands outside
// it: a symbolic link in the folder is replaced, never followed, and an
// existing file (or a link to one elsewhere) is never written through.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vantelm::cli {

class OutputFolder {
public:
    // Opens the folder, making it and its missing parents first.
    explicit OutputFolder(const std::string& path);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Writes bytes as the file name, a single path component; a failed
    // write leaves no partial file. Without overwrite an existing name of
    // any kind is an error naming it. With overwrite the bytes go to a new
    // file that then takes the name in one step, replacing a file or link
    // of that name (not a folder).
    void Write(const std::string& name, std::span<const uint8_t> bytes, bool overwrite);

    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
    int FFd = -1;
};

}  // namespace vantelm::cli
