#include "comparison/RecordView.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "viewing/EntryRef.h"
#include "viewing/SpritePalette.h"

namespace vantelm {

TRecordView WithSpritePalettesFrom(TRecordView view, const std::string& bitmapsPath, std::vector<std::string>& notes) {
    return WithSpritePalettes(std::move(view),
                              [&](int32_t number) { return NotedSpritePalette(bitmapsPath, number, notes); });
}

TRecordView ReadRecordView(const std::string& originalPath, const std::string& modifiedPath, const std::string& name,
                           int32_t modifiedIndex) {
    // The listed entry where it still has the name, as the comparison held
    // it against the original's of the same index; else the name's entry.
    const auto readSide = [&](const std::string& path, bool required) {
        std::optional<TRecordSide> side = ReadEntrySide(path, TKtVariant::Comparer, {modifiedIndex, name});
        if (!side && required) throw Exception(FormatText("%s is not in %s", name.c_str(), path.c_str()));
        return side ? std::move(*side) : TRecordSide{};
    };
    TRecordSide modified = readSide(modifiedPath, true);
    TRecordSide original = readSide(originalPath, false);
    return CompareRecordSides(std::move(original), std::move(modified));
}

}  // namespace vantelm
