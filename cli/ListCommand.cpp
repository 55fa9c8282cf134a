// vantelm list: the files of an archive in table order, read as the
// comparer reads them.
#include <nlohmann/json.hpp>

#include "archive/kinds/KtLod.h"
#include "cli/Commands.h"
#include "cli/Failure.h"
#include "cli/Text.h"

namespace vantelm::cli {

namespace {

const char* KindName(const TKtQvArchive& archive) {
    if (dynamic_cast<const TKtSndBase*>(&archive) != nullptr) return "snd";
    if (dynamic_cast<const TKtVidBase*>(&archive) != nullptr) return "vid";
    return "lod";
}

void PrintJson(TKtQvArchive& archive, std::ostream& out) {
    TKtQvFiles& files = archive.Files();
    nlohmann::json result;
    result["kind"] = KindName(archive);
    result["count"] = archive.Count();
    if (const auto* lod = dynamic_cast<const TKtLodBase*>(&archive)) {
        result["type_index"] = lod->TypeIndex;
        result["type_chosen_by"] = RowChoiceKey(*lod);
        result["version"] = BytesToUtf8(lod->VersionText());
        result["directory"] = BytesToUtf8(lod->DirNameText());
    }
    if (const auto* snd = dynamic_cast<const TKtSndBase*>(&archive)) result["unpacked_sizes"] = snd->HasUnpackedSizes;
    nlohmann::json list = nlohmann::json::array();
    for (int32_t i = 0; i < archive.Count(); ++i) {
        list.push_back({{"index", i},
                        {"name", BytesToUtf8(archive.GetName(i))},
                        {"offset", files.DataOffset(i)},
                        {"stored_size", files.StoredSize(i)},
                        {"unpacked_size", files.UnpackedSize(i)},
                        {"packed", files.IsPacked(i)}});
    }
    result["files"] = std::move(list);
    out << result.dump(2) << '\n';
}

// "LOD archive, version QVVI, directory bitmaps, 12 files", and on a line
// of its own how the type was chosen when the version is no row's.
std::string HeaderLine(const TKtQvArchive& archive) {
    std::string line;
    if (const auto* lod = dynamic_cast<const TKtLodBase*>(&archive)) {
        line = lod->TypeIndex == 0 ? "LOD archive (old style)"
                                   : "LOD archive, version " + ShowName(lod->VersionText()) + ", directory " +
                                         ShowName(lod->DirNameText());
        const std::string note = RowChoiceNote(*lod);
        if (!note.empty()) return line + ", " + FileCount(archive.Count()) + "\n" + note;
    } else if (const auto* snd = dynamic_cast<const TKtSndBase*>(&archive)) {
        line = snd->HasUnpackedSizes ? "SND archive (52-byte entries)" : "SND archive (48-byte entries)";
    } else {
        line = "VID archive";
    }
    return line + ", " + FileCount(archive.Count());
}

void PrintText(TKtQvArchive& archive, bool humanReadable, std::ostream& out) {
    TKtQvFiles& files = archive.Files();
    const auto size = [humanReadable](int64_t bytes) {
        return humanReadable ? HumanSize(bytes) : std::to_string(bytes);
    };
    out << HeaderLine(archive) << '\n';
    ColumnTable table({true, false, true, true, false});
    table.AddRow({"index", "name", "stored", "unpacked", "packing"});
    int64_t stored = 0, unpacked = 0;
    for (int32_t i = 0; i < archive.Count(); ++i) {
        stored += files.StoredSize(i);
        unpacked += files.UnpackedSize(i);
        table.AddRow({std::to_string(i), ShowName(archive.GetName(i)), size(files.StoredSize(i)),
                      size(files.UnpackedSize(i)), files.IsPacked(i) ? "packed" : "unpacked"});
    }
    table.AddRow({"", "total", size(stored), size(unpacked)});
    table.Print(out);
}

}  // namespace

int RunList(const ListOptions& options, std::ostream& out) {
    const auto archive = OpenArchive(options.archive, TKtVariant::Comparer);
    ForFile(options.archive, [&] {
        if (options.json)
            PrintJson(*archive, out);
        else
            PrintText(*archive, options.humanReadable, out);
    });
    return 0;
}

}  // namespace vantelm::cli
