// Opens every input as a LOD, an SND and a VID archive, in both library
// variants, and touches everything a comparison would: each accessor, each
// lookup, the kind's state and every file's stored bytes; then exports raw
// copies of its first files into a mod archive and reads that back, and
// checks it whole as vantelm check does. Only the library's
// own exceptions are an acceptable answer to a damaged archive; anything else
// (another exception, a crash, a leak, a hang, a huge allocation) is a finding.
//
// "ArchiveFuzzer --make-seeds DIR" writes small valid archives of every kind
// into DIR, as a starting corpus.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/kinds/ArchiveCheck.h"
#include "archive/kinds/KtLod.h"
#include "archive/kinds/OpenByExtension.h"
#include "platform/MemoryStream.h"
#include "platform/Paths.h"
#include "tests/kit/Archives.h"
#include "tests/kit/ForeignHeaders.h"
#include "tests/kit/TempDir.h"

namespace vantelm {
namespace {

// Keeps the optimiser from dropping reads whose results nobody uses.
volatile uint64_t gSink = 0;

void Touch(uint64_t value) { gSink = gSink + value; }

void TouchKindState(TKtQvArchive& archive) {
    if (auto* lod = dynamic_cast<TKtLodBase*>(&archive)) {
        Touch(lod->TypeIndex);
        Touch(lod->HeaderExtra.size());
        for (uint8_t byte : lod->Header) Touch(byte);
    } else if (auto* snd = dynamic_cast<TKtSndBase*>(&archive)) {
        Touch(snd->HasUnpackedSizes);
    } else if (auto* vid = dynamic_cast<TKtVidBase*>(&archive)) {
        Touch(vid->NoExtensions);
    }
}

void TouchFile(TKtQvArchive& archive, int32_t index) {
    TKtQvFiles& files = archive.Files();
    const std::string name = archive.GetName(index);
    if (name != files.EntryName(index)) __builtin_trap();
    // Every name in the table must be found again, whatever order the table is in.
    int32_t found = -1;
    if (!files.FindByName(name, found) || !SameTextAscii(files.EntryName(found), name)) __builtin_trap();
    Touch(static_cast<uint32_t>(files.DataOffset(index)));
    Touch(static_cast<uint32_t>(files.UnpackedSize(index)));
    Touch(files.IsPacked(index));
    const int32_t size = files.StoredSize(index);
    TKtStoredData data = files.OpenStoredData(index);
    TMemoryStream bytes;
    ReadIntoMemory(files.Variant(), data.Stream(), bytes, size);
    files.CloseStoredData(index, data);
    for (uint8_t byte : bytes.Bytes()) Touch(byte);
}

void TouchLoaded(TKtQvArchive& archive) {
    TKtQvFiles& files = archive.Files();
    Touch(static_cast<uint8_t>(files.NameOrder()));
    Touch(static_cast<uint32_t>(files.EndOfData()));
    TouchKindState(archive);
    for (int32_t i = 0; i < archive.Count(); ++i) {
        try {
            TouchFile(archive, i);
        } catch (const Exception&) {
        }
    }
}

// What the comparer's mod archive export does with a loaded archive: a new
// archive like it, holding raw copies of its files. A few files are enough,
// since every copy rewrites the whole table.
void ExportCopies(TKtQvArchive& archive, const std::string& modPath, TKtVariant variant) {
    constexpr int32_t kMostCopies = 8;
    const int32_t copies = std::min(archive.Count(), kMostCopies);
    std::remove(modPath.c_str());
    {
        const auto mod = archive.CreateLike(modPath, copies);
        TKtQvFiles& files = archive.Files();
        for (int32_t i = 0; i < copies; ++i) {
            try {
                const int32_t size = files.StoredSize(i);
                const int32_t unpacked = files.UnpackedSize(i);
                TKtStoredData data = files.OpenStoredData(i);
                TMemoryStream bytes;
                ReadIntoMemory(files.Variant(), data.Stream(), bytes, size);
                files.CloseStoredData(i, data);
                bytes.SetPosition(0);
                mod->Files().AddFile(archive.GetName(i), bytes, size, plNone, unpacked);
            } catch (const Exception&) {
            }
        }
    }
    try {
        const auto reloaded = OpenByExtension(modPath, variant);
        TouchLoaded(*reloaded);
    } catch (const Exception&) {
    }
    std::remove(modPath.c_str());
}

// The check reads every file whole and decodes it: it must report damage,
// never fail on it, and raise only what reading the file raises.
void CheckWhole(const std::string& path) {
    std::unique_ptr<TKtQvArchive> archive;
    try {
        archive = OpenToRead(path, TKtVariant::Adder);
    } catch (const Exception&) {
        return;
    }
    const TKtCheckReport report = CheckArchive(*archive);
    Touch(report.Damaged.size() + report.TableProblems.size());
}

void TouchArchive(const std::string& path, const std::string& modPath, TKtVariant variant) {
    std::unique_ptr<TKtQvArchive> archive;
    try {
        archive = OpenByExtension(path, variant);
    } catch (const Exception&) {
        return;
    }
    TouchLoaded(*archive);
    try {
        ExportCopies(*archive, modPath, variant);
    } catch (const Exception&) {
    }
    if (variant == TKtVariant::Adder) CheckWhole(path);
}

// One folder per process: parallel fuzzing jobs must not share input files.
std::unique_ptr<test::TempDir> gDir;

void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size)) std::abort();
    std::fclose(file);
}

using namespace test;

std::vector<std::pair<std::string, Bytes>> Seeds() {
    const StoredFile packed{"packed.bin", Compress(PatternBytes(300, 2)), 300, true};
    const Bytes wave = Wave(40);
    return {
        {"old.lod", OldLod({{"a.txt", PatternBytes(20, 1)}, packed})},
        {"old-marker-max.lod", OldLod({{"z", PatternBytes(3, 4)}}, 65535)},
        {"old-empty.lod", OldLod({})},
        {"bitmaps.lod", NewLod("QVVI", "bitmaps", {{"b.pal", PatternBytes(16, 3)}, {"c", PatternBytes(9, 4)}})},
        {"gamemaps.lod", NewLod("GameQVVI", "maps", {{"m.blv", PatternBytes(12, 5)}})},
        {"chapter-extra.lod", NewLod("QVVII", "chapter", {{"x", PatternBytes(8, 6)}}, PatternBytes(12, 7))},
        {"language.lod", NewLod("QVVIII", "language", {{"a-rather-long-language-name.txt", PatternBytes(10, 8)}})},
        // versions no row holds, read by their directory and their map records
        {"mod-maps.lod", ForeignLod({"maps", MapRecords::Long, 6, TKtLodRowChoice::ByMapRecords})},
        {"mod-chapter.lod", ForeignLod({"chapter", MapRecords::Short, 7, TKtLodRowChoice::ByMapRecords})},
        {"sounds52.snd", Snd({{"one", wave}, {"two", Wave(10, 2)}}, true)},
        {"sounds48.snd", Snd({{"one", wave}, {"two", Wave(10, 2)}}, false)},
        {"zlib.snd", Snd({{"packed", Compress(wave), static_cast<int32_t>(wave.size())}}, true)},
        {"empty.snd", Snd({}, true)},
        {"videos.vid", Vid({{"intro.smk", SmackerVideo(2, 1, 20, 33)}, {"outro.bik", BinkVideo(80)}})},
        {"bare.vid", Vid({{"intro", SmackerVideo(1, 0, 8, 12)}})},
    };
}

void MakeSeeds(const std::string& folder) {
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : Seeds()) WriteInput(folder + "/" + name, bytes.data(), bytes.size());
}

bool HasFlag(int argc, char** argv, std::string_view flag) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with(flag)) return true;
    return false;
}

}  // namespace
}  // namespace vantelm

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using namespace vantelm;
    if (*argc == 3 && std::strcmp((*argv)[1], "--make-seeds") == 0) {
        MakeSeeds((*argv)[2]);
        std::exit(0);
    }
    gDir = std::make_unique<test::TempDir>();
    // A damaged count or size must never make the library allocate much:
    // unless told otherwise, more than 512 MB in one piece or in all is a finding.
    static std::vector<char*> args(*argv, *argv + *argc);
    static char rssLimit[] = "-rss_limit_mb=512";
    static char mallocLimit[] = "-malloc_limit_mb=512";
    if (!HasFlag(*argc, *argv, "-rss_limit_mb=")) args.push_back(rssLimit);
    if (!HasFlag(*argc, *argv, "-malloc_limit_mb=")) args.push_back(mallocLimit);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantelm;
    for (const char* extension : {".lod", ".snd", ".vid"}) {
        const std::string path = gDir->Path() + "/input" + extension;
        const std::string modPath = gDir->Path() + "/mod" + extension;
        WriteInput(path, data, size);
        TouchArchive(path, modPath, TKtVariant::Adder);
        TouchArchive(path, modPath, TKtVariant::Comparer);
    }
    return 0;
}
