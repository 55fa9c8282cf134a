#include "tests/kit/ForeignHeaders.h"

namespace vantelm::test {

const std::vector<ForeignHeader>& ForeignHeaders() {
    using C = TKtLodRowChoice;
    static const std::vector<ForeignHeader> headers = {
        {"bitmaps", MapRecords::None, 1, C::ByDirectory},  {"icons", MapRecords::None, 2, C::ByDirectory},
        {"sprites", MapRecords::None, 3, C::ByDirectory},  {"sprites08", MapRecords::None, 4, C::ByDirectory},
        {"language", MapRecords::None, 9, C::ByDirectory}, {"maps", MapRecords::None, 5, C::FirstOfTwo},
        {"maps", MapRecords::Short, 5, C::ByMapRecords},   {"maps", MapRecords::Long, 6, C::ByMapRecords},
        {"chapter", MapRecords::None, 7, C::FirstOfTwo},   {"chapter", MapRecords::Short, 7, C::ByMapRecords},
        {"chapter", MapRecords::Long, 8, C::ByMapRecords},
    };
    return headers;
}

std::string Label(const ForeignHeader& header) {
    static constexpr const char* kMaps[] = {"", "/short", "/long"};
    return std::string(header.dirName) + kMaps[static_cast<int>(header.maps)];
}

Bytes MapRecordBytes(bool longHeader, bool chapter, const Bytes& content, std::string_view tag) {
    const Bytes packed = Compress(content);
    const size_t headerSize = longHeader ? 16 : 8;
    ByteBuilder record;
    if (longHeader) record.I32(91969).Text(tag);
    return record
        .I32(static_cast<int32_t>(packed.size() + (chapter ? headerSize : 0)))  // stored length
        .I32(static_cast<int32_t>(content.size()))                              // unpacked length
        .Raw(packed)
        .Build();
}

Bytes ForeignMapContent() { return PatternBytes(3000, 26); }

Bytes ForeignLod(const ForeignHeader& header) {
    const bool records = header.row == 1 || header.row == 2 || header.row == 9;
    const Bytes readme = TextBytes("Made with a mod tool of its own.\r\n");
    Bytes stored = readme;
    if (records) {
        const Bytes record = DataRecord("readme.txt", readme, 0);
        // language archives name their records in 64 bytes
        const size_t nameWidth = header.row == 9 ? 64 : 16;
        stored = ByteBuilder().Name("readme.txt", nameWidth).Raw(Slice(record, 16, record.size() - 16)).Build();
    }
    std::vector<StoredFile> files{{"readme.txt", stored}};
    if (header.maps != MapRecords::None)
        files.push_back({"d01.blv", MapRecordBytes(header.maps == MapRecords::Long, header.dirName == "chapter",
                                                   ForeignMapContent())});
    return NewLod(kForeignVersion, header.dirName, files);
}

}  // namespace vantelm::test
