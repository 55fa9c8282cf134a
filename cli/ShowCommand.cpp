// vantelm show: one file's table entry and what its record holds, without
// extracting it.
#include <nlohmann/json.hpp>

#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/KtLod.h"
#include "cli/Command.h"
#include "cli/EntryNames.h"
#include "cli/Failure.h"
#include "cli/Text.h"

namespace vantelm::cli {

namespace {

// exact goes to both ParseTypedName and FindEntries in RunShow. They must get the same value, or a
// name could be looked up as a pattern and shown as a single name.
struct ShowOptions {
    std::string archive;
    std::string name;
    bool json = false;
    bool exact = false;  // the name is no pattern
};

// The kinds whose Width and Height are shown. Text and JSON both ask here, so that they agree on
// which records have a size.
bool HasSides(TKtRecordKind kind) {
    return kind == TKtRecordKind::Bitmap || kind == TKtRecordKind::OldBitmap || kind == TKtRecordKind::Sprite;
}

// What a record does not have is left out rather than written as null, so a reader of the JSON
// tests for the key. Only "kind" is always there.
nlohmann::json RecordJson(const TKtRecordInfo& info) {
    nlohmann::json record{{"kind", RecordKindName(info.Kind)}};
    if (HasSides(info.Kind)) {
        record["width"] = info.Width;
        record["height"] = info.Height;
    }
    if (!info.Levels.empty()) {
        nlohmann::json levels = nlohmann::json::array();
        for (const TKtRecordLevel& level : info.Levels)
            levels.push_back({{"width", level.Width}, {"height", level.Height}, {"size", level.Size}});
        record["levels"] = std::move(levels);
    }
    // These tests ask whether a value is present, not whether it is zero: palette 0 is still
    // written.
    if (info.Palette) record["palette"] = *info.Palette;
    if (info.PackedSize) record["packed_size"] = *info.PackedSize;
    if (info.UnpackedSize) record["unpacked_size"] = *info.UnpackedSize;
    return record;
}

// The rows are gathered first and printed at the end, because the label column is as wide as its
// longest label. That is "unpacked size" with 13 characters, so values start after 15 with the gap
// of two; a "record unpacked size" row widens it to 20 and moves them to 22.
void PrintText(TKtQvArchive& archive, int32_t index, const TKtRecordInfo& info, std::ostream& out) {
    TKtQvFiles& files = archive.Files();
    ColumnTable table({false, false});
    table.AddRow({"index", std::to_string(index)});
    table.AddRow({"name", ShownName(archive.GetName(index))});
    table.AddRow({"offset", std::to_string(files.DataOffset(index))});
    table.AddRow({"stored size", std::to_string(files.StoredSize(index))});
    table.AddRow({"unpacked size", std::to_string(files.UnpackedSize(index))});
    table.AddRow({"packed", files.IsPacked(index) ? "yes" : "no"});
    table.AddRow({"record", RecordKindName(info.Kind)});
    if (HasSides(info.Kind)) table.AddRow({"size", std::to_string(info.Width) + "x" + std::to_string(info.Height)});
    if (!info.Levels.empty()) table.AddRow({"levels", RecordLevelsText(info.Levels)});
    if (info.Palette) table.AddRow({"palette", std::to_string(*info.Palette)});
    // These two sizes come from the record itself, while "stored size" and "unpacked size" above
    // come from the archive's files. The prefix "record" keeps them apart.
    if (info.PackedSize) table.AddRow({"record packed size", std::to_string(*info.PackedSize)});
    if (info.UnpackedSize) table.AddRow({"record unpacked size", std::to_string(*info.UnpackedSize)});
    // The record's kind follows from the archive's type: how it was chosen, when the version is no row's.
    if (const auto* lod = dynamic_cast<const TKtLodBase*>(&archive); lod != nullptr && !RowChoiceNote(*lod).empty())
        table.AddRow({"archive", RowChoiceNote(*lod)});
    table.Print(out);
}

// Unlike PrintText, which adds its archive row only when there is a note to show, this writes the
// "archive" object for every LOD archive. The keys come out in alphabetical order, whatever their
// order here, since nlohmann::json keeps objects sorted.
nlohmann::json EntryJson(TKtQvArchive& archive, int32_t index, const TKtRecordInfo& info) {
    TKtQvFiles& files = archive.Files();
    // The name is converted to UTF-8 because dump throws on a string that is not valid UTF-8, and
    // names are stored as plain bytes.
    nlohmann::json entry{{"index", index},
                         {"name", BytesToUtf8(archive.GetName(index))},
                         {"offset", files.DataOffset(index)},
                         {"stored_size", files.StoredSize(index)},
                         {"unpacked_size", files.UnpackedSize(index)},
                         {"packed", files.IsPacked(index)},
                         {"record", RecordJson(info)}};
    // The record's kind follows from the archive's type.
    if (const auto* lod = dynamic_cast<const TKtLodBase*>(&archive))
        entry["archive"] = {{"type_index", lod->TypeIndex}, {"type_chosen_by", RowChoiceKey(*lod)}};
    return entry;
}

// A name shows its entry (the first of a shared name); a pattern every
// entry it matches, in table order, as blocks one after the other or, in
// JSON, as an array.
int RunShow(const ShowOptions& options, std::ostream& out, std::ostream&) {
    const auto archive = OpenArchiveToRead(options.archive, TKtVariant::Adder);
    // Decides two things below: whether one entry or all matches are shown, and whether the JSON
    // is an object or an array. With --exact the typed text is no pattern.
    const bool pattern = ParseTypedName(options.name, options.exact).pattern;
    std::vector<int32_t> indices =
        ForFile(options.archive, [&] { return FindEntries(*archive, {options.name}, options.exact); });
    // Cuts a shared name down to its first entry. This counts on FindEntries giving at least one
    // index: on an empty list resize would add index 0 instead.
    if (!pattern) indices.resize(1);
    TKtEntryReader reader(*archive);
    nlohmann::json shown = nlohmann::json::array();
    for (const int32_t index : indices) {
        TKtRecordInfo info;
        try {
            // The first record that cannot be read ends the command. In text form the blocks
            // before it are already printed; in JSON nothing is, because the output waits until
            // the loop is done.
            info = reader.Inspect(index);
        } catch (const Exception& failure) {
            // The entry is named in the message, since a pattern may have matched many and the
            // archive's path alone would not tell which one failed.
            throw CommandFailure(options.archive, ShownName(archive->GetName(index)) + ": " + MessageOf(failure));
        }
        if (options.json) {
            shown.push_back(EntryJson(*archive, index, info));
        } else {
            // The blank line goes before each block but the first, so none trails after the last.
            if (index != indices.front()) out << '\n';
            PrintText(*archive, index, info, out);
        }
    }
    // A pattern gives an array even when it matches a single entry, so the shape depends on what
    // was typed and not on the archive. A name gives the bare object.
    if (options.json) out << (pattern ? shown : shown.front()).dump(2) << '\n';
    return 0;
}

}  // namespace

Command ShowCommand() {
    auto options = std::make_shared<ShowOptions>();
    Command command{"show", "Show one file's table entry and what its record holds, without extracting it.",
                    std::string("NAME shows the first entry of that name in table order. A pattern shows every "
                                "file it matches, in table order; with --json as an array of the objects.\n") +
                        kPatternsHelp};
    command.Add("ARCHIVE", options->archive, "The archive").Required();
    command.Add("NAME", options->name, "The file's name or a pattern (letters in either case)").Required();
    command.Add("--json", options->json, "One JSON object instead of text");
    AddExactFlag(command, options->exact);
    // Ties the options to RunShow, which runs only once the parser has filled them in.
    command.run = Runs(options, RunShow);
    return command;
}

}  // namespace vantelm::cli
