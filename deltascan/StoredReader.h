// Reading the stored bytes of many files of one archive in a row, as a
// comparison does.
#pragma once

#include <cstdint>
#include <memory>

namespace vantelm {

class TKtQvFiles;
class TMemoryStream;

// Reads through a single handle on the archive file for as long as it
// lives. OpenStoredData opens the file anew for every file, and with small
// files that open, its sharing checks and the close cost several times the
// read itself; so does a system call per small file, so small files are
// served from a window read ahead. The handle is opened the way
// OpenStoredData opens its own (reading, shared for reading only), so the
// bytes read and what others may do with the file meanwhile are the same.
class TStoredReader {
public:
    explicit TStoredReader(TKtQvFiles& files);
    ~TStoredReader();
    TStoredReader(const TStoredReader&) = delete;
    TStoredReader& operator=(const TStoredReader&) = delete;

    // Sizes `into` to size bytes and fills it with the stored bytes of the
    // file at index, or raises the comparer's short-read error when the
    // archive file does not hold them.
    void Read(int32_t index, int32_t size, TMemoryStream& into);

private:
    class TArchiveStream;

    TKtQvFiles& FFiles;
    std::unique_ptr<TArchiveStream> FStream;
};

}  // namespace vantelm
