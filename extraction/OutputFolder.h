// The folder extract writes into. Files are created through the folder's
// own handle, one path component at a time, so that nothing lands outside
// it: a symbolic link in the folder is replaced, never followed, and an
// existing file (or a link to one elsewhere) is never written through.
//
// Every file is written under a temporary name beside its own and takes
// its name only once complete, so that a run that stops part way (a
// failure, a signal, a full disk) never leaves a part of a file under the
// name: a second run does not find it there, and nobody takes it for the
// whole file. The temporary file goes too, unless the program is killed
// with a signal it cannot catch.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "support/RemoveIfKilled.h"

namespace vantelm {

// A failure of the folder or the disk, not of the archive: its text names
// the file or folder concerned.
class EExtractOutput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A name that is taken, where the run may not replace it: "\"PATH\" exists".
// Whoever runs the extract tells the way out its own way.
class EOutputExists : public EExtractOutput {
public:
    using EExtractOutput::EExtractOutput;
};

class OutputFolder {
public:
    // A file being written into the folder, under its temporary name until
    // Commit. Removed unless committed, also when a signal ends the program.
    class File {
    public:
        File(File&& other) noexcept;
        File& operator=(File&&) = delete;
        ~File();

        void Write(std::span<const uint8_t> bytes);
        // Gives the file its name; without overwrite, fails as Create does
        // when the name was taken meanwhile.
        void Commit();

    private:
        friend class OutputFolder;
        File(int folder, std::string name, std::string temporary, std::string shown, int fd, bool overwrite,
             std::unique_ptr<TRemoveIfKilled> removal);
        void Close();

        int FFolder;
        std::string FName;
        std::string FTemporary;
        std::string FShown;  // the path as messages name it
        int FFd;
        bool FOverwrite;
        bool FCommitted = false;
        std::unique_ptr<TRemoveIfKilled> FRemoval;  // of the temporary file
    };

    // Opens the folder, making it and its missing parents first.
    explicit OutputFolder(const std::string& path);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Starts the file name, a single path component. Without overwrite an
    // existing name of any kind is an error naming it; with overwrite the
    // file replaces a file or link of that name (not a folder).
    File Create(const std::string& name, bool overwrite);
    // Whether something of any kind has the name, a single path component.
    bool Holds(const std::string& name) const;
    // Create, Write and Commit at once.
    void Write(const std::string& name, std::span<const uint8_t> bytes, bool overwrite);

    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
    int FFd = -1;
};

}  // namespace vantelm
