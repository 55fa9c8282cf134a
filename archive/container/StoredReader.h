// Reading the stored bytes of many files of one archive in a row, as a
// comparison does, each file in pieces of the caller's choosing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vantelm {

class TKtQvFiles;

// Reads through the handle the archive's table was read through, which the
// container keeps (TKtQvFiles::KeepReadHandle; an assertion failure when it
// keeps none): the bytes read belong to that table, since nobody can write
// the file while the handle is open, and no file costs an open of its own.
// A system call per small file would cost several times the read itself, so
// small files are served from a window read ahead.
class TStoredReader {
public:
    explicit TStoredReader(TKtQvFiles& files);
    ~TStoredReader();
    TStoredReader(const TStoredReader&) = delete;
    TStoredReader& operator=(const TStoredReader&) = delete;

    // Makes the stored bytes of the file at index the ones ReadPiece reads,
    // after checking that the archive file holds size of them; raises the
    // comparer's short-read error when it does not.
    void Start(int32_t index, int32_t size);
    // The next bytes of the file started last, as many as `into` holds; the
    // comparer's short-read error when the archive file ends first.
    void ReadPiece(std::span<uint8_t> into);
    // The next count bytes of the file started last, as ReadPiece would read
    // them, seen where the reader holds them: small pieces straight in the
    // window read ahead, without a copy, larger ones in a buffer that grows
    // to the largest piece asked for. Valid until the next call.
    std::span<const uint8_t> NextPiece(size_t count);

private:
    class TArchiveStream;

    TKtQvFiles& FFiles;
    std::unique_ptr<TArchiveStream> FStream;
    std::vector<uint8_t> FPiece;
};

}  // namespace vantelm
