// A minimal archive kind for container tests: its header is the file count
// at offset 0, and its table layout is whatever the test chooses.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "archive/kinds/KtLod.h"
#include "tests/kit/Bytes.h"

namespace vantelm::test {

// Entries like SND's: name, address and one size field.
TKtQvTableLayout SizedLayout(int32_t tableStart = 4, int32_t minDataStart = 0);
// Entries like the old LOD's: name, address, unpacked size and packed size.
TKtQvTableLayout PackedLayout(int32_t tableStart = 4, int32_t minDataStart = 0);

class TestKind {
public:
    TestKind(TKtVariant variant, const TKtQvTableLayout& layout);
    // Binds to a container made elsewhere (by NewLike, say).
    TestKind(std::unique_ptr<TKtQvFiles> files, const TKtQvTableLayout& layout);

    TKtQvFiles& Files() { return *FFiles; }
    TKtQvFiles* operator->() { return FFiles.get(); }
    void Load(const std::string& path) { FFiles->Load(path); }
    std::unique_ptr<TestKind> CreateLike(const std::string& path, int32_t expectedCount);

    int HeaderWrites = 0;
    // Called inside the header writer, while the container holds its write stream.
    std::function<void(TKtQvFiles&)> DuringWriteHeader;

private:
    void Bind();

    std::unique_ptr<TKtQvFiles> FFiles;
    TKtQvTableLayout FLayout;
};

struct TestEntry {
    std::string name;
    Bytes data;
    int32_t at = -1;        // file position of the data; -1 places it after the previous one
    int32_t unpacked = -1;  // the unpacked size field; -1 means the data's size
    bool packed = false;    // fill the packed-size field with the data's size
};

// The archive file a TestKind reads: count, table at TableStart, then the data.
Bytes BuildTestArchive(const TKtQvTableLayout& layout, const std::vector<TestEntry>& entries);

}  // namespace vantelm::test

namespace vantelm::test {

// A memory stream holding the bytes, positioned at 0.
std::unique_ptr<TMemoryStream> MemoryStreamOf(const Bytes& bytes);

}  // namespace vantelm::test

namespace vantelm {
// Readable names for parameterised tests.
inline void PrintTo(TKtVariant variant, std::ostream* out) {
    *out << (variant == TKtVariant::Adder ? "Adder" : "Comparer");
}
}  // namespace vantelm
