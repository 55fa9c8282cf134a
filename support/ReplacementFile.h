// A file that takes another file's place only once it is complete: written
// beside the file it replaces, synced, then renamed over it in one step, so
// that a failure at any point leaves the old file as it was.
#pragma once

#include <memory>
#include <string>

#include "platform/FileStream.h"

namespace vantelm {

class TReplacementFile {
public:
    // A new, empty file in the folder of the file path leads to (a symbolic
    // link is followed: its target is replaced and the link stays), with
    // that file's permission bits. Raises the operating-system error.
    explicit TReplacementFile(const std::string& path);
    // Removes the new file unless Commit succeeded.
    ~TReplacementFile();
    TReplacementFile(const TReplacementFile&) = delete;
    TReplacementFile& operator=(const TReplacementFile&) = delete;

    TStream& Stream() { return *FStream; }
    // Syncs the new file, puts it in the old file's place and syncs the folder.
    void Commit();

private:
    std::string FTarget;     // the file replaced, links resolved
    std::string FTemporary;  // the new file until Commit
    std::unique_ptr<TFileStream> FStream;
    bool FCommitted = false;
};

}  // namespace vantelm
