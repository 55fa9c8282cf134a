// vantelm list: the files of an archive in table order, read as the
// comparer reads them.
#include <nlohmann/json.hpp>

#include "archive/KtLod.h"
#include "archive/kinds/LodFormat.h"
#include "cli/Commands.h"
#include "cli/Text.h"
#include "deltascan/OpenByExtension.h"

namespace vantelm::cli {

namespace {

const char* KindName(const TKtQvArchive& archive) {
    if (dynamic_cast<const TKtSndBase*>(&archive) != nullptr) return "snd";
    if (dynamic_cast<const TKtVidBase*>(&archive) != nullptr) return "vid";
    return "lod";
}

std::string HeaderText(const TKtLodBase& lod, size_t at, size_t width) {
    const auto* begin = reinterpret_cast<const char*>(lod.Header.data() + at);
    return std::string(begin, static_cast<size_t>(std::find(begin, begin + width, '\0') - begin));
}

void PrintJson(TKtQvArchive& archive, std::ostream& out) {
    TKtQvFiles& files = archive.Files();
    nlohmann::json result;
    result["kind"] = KindName(archive);
    result["count"] = archive.Count();
    if (const auto* lod = dynamic_cast<const TKtLodBase*>(&archive)) {
        const bool newStyle = lod->TypeIndex != 0;
        result["type_index"] = lod->TypeIndex;
        result["version"] = newStyle ? BytesToUtf8(HeaderText(*lod, lod::kVersionAt, lod::kVersionWidth)) : "";
        result["directory"] = newStyle ? BytesToUtf8(HeaderText(*lod, lod::kDirNameAt, lod::kDirNameWidth)) : "";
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

void PrintText(TKtQvArchive& archive, std::ostream& out) {
    TKtQvFiles& files = archive.Files();
    ColumnTable table({true, false, true, true, false});
    for (int32_t i = 0; i < archive.Count(); ++i) {
        table.AddRow({std::to_string(i), ShowName(archive.GetName(i)), std::to_string(files.StoredSize(i)),
                      std::to_string(files.UnpackedSize(i)), files.IsPacked(i) ? "packed" : "unpacked"});
    }
    table.Print(out);
}

}  // namespace

int RunList(const ListOptions& options, std::ostream& out) {
    const auto archive = OpenByExtension(options.archive, TKtVariant::Comparer);
    if (options.json)
        PrintJson(*archive, out);
    else
        PrintText(*archive, out);
    return 0;
}

}  // namespace vantelm::cli
