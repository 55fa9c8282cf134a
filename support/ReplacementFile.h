// A file that takes another file's place only once it is complete: written
// beside the file it replaces, synced, then renamed over it in one step, so
// that a failure at any point leaves the old file as it was.
//
// While it is being written it is called NAME.vantelm-PURPOSE-XXXXXX (NAME
// the replaced file's name, XXXXXX six random letters and digits), so that a
// user who finds one knows what left it. A program that removes registered
// files on signals (RemoveIfKilled.h) loses none to SIGINT, SIGTERM or SIGHUP.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/FileStream.h"
#include "support/RemoveIfKilled.h"

namespace vantelm {

class TReplacementFile {
public:
    // A new, empty file in the folder of the file path leads to (a symbolic
    // link is followed: its target is replaced and the link stays), with
    // that file's permission bits. purpose: a word of letters that names the
    // work, "compact". Raises the operating-system error.
    TReplacementFile(const std::string& path, const std::string& purpose);
    // Removes the new file unless Commit succeeded.
    ~TReplacementFile();
    TReplacementFile(const TReplacementFile&) = delete;
    TReplacementFile& operator=(const TReplacementFile&) = delete;

    TStream& Stream() { return *FStream; }
    // Syncs the new file, puts it in the old file's place and syncs the folder.
    void Commit();

    // Removes the files of this purpose that a killed run left beside the
    // file path leads to, and answers their paths. Only for a caller that
    // holds that file for writing, so that no running replacement can be
    // among them. Raises the operating-system error when one cannot go.
    static std::vector<std::string> RemoveLeftovers(const std::string& path, const std::string& purpose);

private:
    std::string FTarget;     // the file replaced, links resolved
    std::string FTemporary;  // the new file until Commit
    std::unique_ptr<TFileStream> FStream;
    std::unique_ptr<TRemoveIfKilled> FRemoveIfKilled;
    bool FCommitted = false;
};

}  // namespace vantelm
