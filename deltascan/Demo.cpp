// The comparer's program until its window exists: a short demonstration that
// makes two small sample archives with the library, lists them, compares
// them and writes the mod archive of their differences.
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "archive/KtLod.h"
#include "archive/kinds/LodFormat.h"
#include "deltascan/ArchiveComparer.h"
#include "deltascan/OpenByExtension.h"
#include "platform/FileStream.h"

namespace {

using namespace vantelm;

// An empty bitmaps archive of the new header style.
void WriteEmptyBitmapsLod(const std::string& path) {
    // The fill leaves zero in each field not written below. The file consists of this header
    // alone, and the value put at kTableAt is the header's own size, the offset where the file
    // ends.
    std::vector<uint8_t> header(lod::kNewHeaderSize, 0);
    const std::string version = "QVVI", directory = "bitmaps";
    std::copy(version.begin(), version.end(), header.begin() + lod::kVersionAt);
    std::copy(directory.begin(), directory.end(), header.begin() + lod::kDirNameAt);
    PutI32LE(header, lod::kTableAt, static_cast<int32_t>(lod::kNewHeaderSize));
    TFileStream file(path, fmCreate);
    file.WriteBuffer(header.data(), static_cast<int64_t>(header.size()));
}

// Writing leaves the stream at its end, so it is set back to the start before the archive takes
// the data from it.
void Add(TKtQvArchive& archive, const std::string& name, const std::string& content) {
    TMemoryStream data;
    data.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
    data.SetPosition(0);
    archive.AddFromStream(name, data, -1, 0);
}

// Opens the archive afresh from disk, so the listing shows what was stored there and not the state
// of the object that wrote it.
void List(const std::string& title, const std::string& path) {
    const auto archive = OpenByExtension(path, TKtVariant::Comparer);
    TKtQvFiles& files = archive->Files();
    std::cout << title << " (" << archive->Count() << " files)\n";
    for (int32_t i = 0; i < archive->Count(); ++i) {
        // setw holds for the next output only and is repeated for each column, while left and
        // right stay in force until changed. Names are padded to 14 characters, longer ones are
        // not cut.
        std::cout << "  " << std::left << std::setw(14) << archive->GetName(i) << std::right << std::setw(8)
                  << files.StoredSize(i) << " bytes stored, " << std::setw(6) << files.UnpackedSize(i)
                  << " unpacked\n";
    }
    std::cout << '\n';
}

// Numbers the lines from 0, so no two are alike: line "x" with count 2 gives "x (0)" and "x (1)",
// each ended by a newline. A count of 0 gives an empty text.
std::string Paragraphs(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line + " (" + std::to_string(i) + ")\n";
    return text;
}

}  // namespace

// Returns 0 after the last listing and 2 when an Exception ends the run. The steps build on each
// other: both samples must be complete before they are listed and compared, and the mod archive
// exists only after the export.
int main() {
    try {
        std::string folder = "/tmp/vantelm-demo-XXXXXX";
        // mkdtemp writes the folder's real name over the six X's in place, so the paths below can
        // be built only after it.
        if (mkdtemp(folder.data()) == nullptr) throw Exception("cannot make a folder for the samples");
        const std::string original = folder + "/original.lod";
        const std::string modified = folder + "/modified.lod";
        const std::string mod = folder + "/mod.lod";

        WriteEmptyBitmapsLod(original);
        {
            // The block ends the archive object before the same path is opened again for listing.
            const auto archive = OpenByExtension(original, TKtVariant::Adder);
            Add(*archive, "readme.txt", Paragraphs("The original readme.", 40));
            Add(*archive, "palette.act", std::string(768, '\x40'));
            Add(*archive, "short.txt", "unchanged");
        }
        WriteEmptyBitmapsLod(modified);
        {
            // Two names make the difference: credits.txt is only here, and readme.txt has 950
            // bytes against the original's 1030, as its 40 lines are two characters shorter each.
            // The other two files get equal content in both archives.
            const auto archive = OpenByExtension(modified, TKtVariant::Adder);
            Add(*archive, "readme.txt", Paragraphs("The modded readme.", 40));
            Add(*archive, "palette.act", std::string(768, '\x40'));
            Add(*archive, "short.txt", "unchanged");
            Add(*archive, "credits.txt", "Made with Vantelm.");
        }
        List("Original " + original, original);
        List("Modified " + modified, modified);

        // The comparer is given these three objects, so they are declared first and thereby
        // destroyed after it.
        TResultEntries list;
        TSilentProgress progress;
        TNoMessages pump;
        TArchiveComparer comparer(list, progress, pump);
        comparer.CompareAndExport(original, modified, mod);
        std::cout << "New or changed in the modified archive:\n";
        for (const auto& entry : list.Entries())
            std::cout << "  " << entry.Text << " (" << ReasonName(*comparer.ReasonFor(entry.Value)) << ")\n";
        std::cout << '\n';
        List("Mod archive " + mod, mod);
        return 0;
    } catch (const Exception& e) {
        std::cerr << "deltascan: " << e.Message() << '\n';
        return 2;
    }
}
