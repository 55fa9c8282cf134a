// Whether a file changed on disk since it was last looked at: another
// program may rewrite an archive a window shows, in place or by renaming a
// new file over it.
#pragma once

#include <cstdint>
#include <string>

namespace vantelm {

class TArchiveWatch {
public:
    // Remembers how the file is now (or that it is not there).
    void Take(const std::string& path);
    // The file differs from what Take saw: written, replaced, gone or back.
    bool Changed() const;
    // The file is there now.
    bool Exists() const;

private:
    struct TStamp {
        bool Exists = false;
        uint64_t Device = 0, Inode = 0;
        int64_t Size = 0, ModifiedNs = 0;
        bool operator==(const TStamp&) const = default;
    };
    static TStamp StampOf(const std::string& path);

    std::string FPath;
    TStamp FStamp;
};

}  // namespace vantelm
