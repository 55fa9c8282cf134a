// vantelm extract: files out of an archive, decoded by default into files
// that vantelm add takes back as records of the same kind, or as stored.
#include <unistd.h>

#include <map>
#include <optional>

#include "archive/kinds/KtLod.h"
#include "archive/records/BmpWrite.h"
#include "archive/records/RecordDecode.h"
#include "archive/kinds/EntryRecord.h"
#include "cli/Commands.h"
#include "cli/EntryNames.h"
#include "cli/OutputFolder.h"
#include "cli/SafeName.h"
#include "cli/SharedNames.h"
#include "cli/TerminalProgress.h"
#include "cli/Text.h"
#include "cli/Failure.h"

namespace vantelm::cli {

namespace {

struct PlannedFile {
    int32_t index = 0;
    std::string stored;    // the entry's name
    std::string fileName;  // a single path component inside the folder
    TKtRecordInfo info;    // decoded runs: the record the entry holds
};

// A failure while reading or decoding one entry, named after it.
[[noreturn]] void RaiseForEntry(const std::string& stored, const Exception& failure) {
    throw Exception(ShownName(stored) + ": " + failure.Message());
}

template <typename Work>
auto ForEntry(const std::string& stored, Work work) {
    try {
        return work();
    } catch (const Exception& failure) {
        RaiseForEntry(stored, failure);
    }
}

// The palettes sprites name by number, looked up once each in the archive
// given with --palettes; a grey ramp stands in for one that is not there.
class SpritePalettes {
public:
    SpritePalettes(const std::string& path, std::ostream& err, TerminalProgress& progress)
        : FErr(err), FProgress(progress) {
        if (!path.empty()) FArchive = OpenArchiveToRead(path, TKtVariant::Adder);
    }

    TKtRgbPalette For(int32_t number) {
        auto known = FKnown.find(number);
        if (known == FKnown.end()) known = FKnown.emplace(number, Find(number)).first;
        return known->second;
    }

private:
    TKtRgbPalette Find(int32_t number) {
        const std::string name = FormatText("pal%03d", number);
        int32_t index = 0;
        if (FArchive && (FArchive->Files().FindByName(name, index) || FArchive->Files().FindByName(name + ".act", index))) {
            const std::string stored = FArchive->GetName(index);
            return ForEntry(stored, [&] {
                const TKtEntryRecord palette = TKtEntryReader(*FArchive).Record(index);
                return DecodePalette(palette.Info, palette.Bytes);
            });
        }
        FProgress.Hide();
        FErr << "vantelm: warning: palette " << name << (FArchive ? " is not in the --palettes archive" : " needs --palettes")
             << "; sprites with it are written with a grey ramp\n";
        FProgress.Show();
        return GreyRamp();
    }

    std::ostream& FErr;
    TerminalProgress& FProgress;
    std::unique_ptr<TKtQvArchive> FArchive;
    std::map<int32_t, TKtRgbPalette> FKnown;
};

std::vector<uint8_t> ImageFile(const TKtEntryRecord& record, SpritePalettes& palettes) {
    TKtDecodedImage image = DecodeImage(record.Info, record.Bytes);
    if (record.Info.Kind == TKtRecordKind::Sprite) image.Palette = palettes.For(record.Info.Palette.value_or(0));
    return EncodeBmp(image);
}

// The file's bytes to write, a piece at a time: stored bytes and contents
// as they are read and unpacked, so that memory stays bounded whatever the
// entry's size; an image decoded whole (its sides bound its size).
void WriteEntry(TKtEntryReader& reader, const PlannedFile& file, bool raw, SpritePalettes& palettes,
                const TKtByteSink& write) {
    if (raw) {
        reader.CopyStored(file.index, write);
    } else if (IsContentRecord(file.info.Kind)) {
        reader.CopyContent(file.index, file.info, write);
    } else {
        write(ImageFile(reader.Record(file.index), palettes));
    }
}

// Names every file and checks the run as a whole before anything is
// written: entries that share a name are each written, under names of
// their own. Decoded names need each record read, which counts as progress.
std::vector<PlannedFile> Plan(TKtQvArchive& archive, TKtEntryReader& reader, const std::vector<int32_t>& indices,
                              bool raw, std::ostream& err, TerminalProgress& progress) {
    const TKtEntryContext context = ContextOf(archive);
    std::vector<PlannedFile> plan;
    std::vector<WrittenName> names;
    std::string changed;
    for (const int32_t index : indices) {
        PlannedFile file{index, archive.GetName(index), {}, {}};
        names.push_back({index, file.stored, file.stored});
        if (!raw) {
            file.info = ForEntry(file.stored, [&] { return reader.Inspect(index); });
            const TKtDecodedName decoded = DecodedNameFor(context, file.info, file.stored);
            if (!decoded.ComesBack) changed += (changed.empty() ? "" : ", ") + ShownName(file.stored);
            names.back().name = decoded.FileName;
            progress.StepIt();
        }
        plan.push_back(std::move(file));
    }
    if (!changed.empty())
        throw Exception("Added back, these files would not give the same records: " + changed +
                        "; give --raw to write them as stored");
    const std::vector<std::string> shared = NameSharedEntries(names);
    for (size_t i = 0; i < plan.size(); ++i) plan[i].fileName = SafeFileName(names[i].name);

    std::map<std::string, const PlannedFile*> taken;
    for (const PlannedFile& file : plan) {
        const auto [other, fresh] = taken.emplace(file.fileName, &file);
        if (!fresh)
            throw Exception("Entries " + ShownName(other->second->stored) + " and " + ShownName(file.stored) +
                            " would both be written as " + ShownName(file.fileName) +
                            (raw ? "" : "; give --raw to write them as stored"));
    }
    if (!shared.empty()) {
        progress.Hide();
        for (const std::string& line : shared) err << "vantelm: warning: " << line << '\n';
        progress.Show();
    }
    return plan;
}

std::vector<int32_t> AllEntries(const TKtQvArchive& archive) {
    std::vector<int32_t> all(static_cast<size_t>(std::max(archive.Count(), 0)));
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int32_t>(i);
    return all;
}

}  // namespace

int RunExtract(const ExtractOptions& options, std::ostream& out, std::ostream& err) {
    const auto archive = OpenArchiveToRead(options.archive, TKtVariant::Adder);
    std::ostream silent(nullptr);
    std::ostream& warnings = options.quiet ? silent : err;
    const std::vector<int32_t> indices = ForFile(options.archive, [&] {
        return options.names.empty() ? AllEntries(*archive) : FindEntries(*archive, options.names);
    });
    TKtEntryReader reader(*archive);
    TerminalProgress progress(err, STDERR_FILENO, options.quiet);
    // Decoding reads every record twice: once to name the files, once to write them.
    progress.SetCaption("extracting", options.raw ? "files" : "steps (reading, then writing)");
    const auto steps = static_cast<int32_t>(indices.size() * (options.raw ? 1 : 2));
    progress.SetMax(steps);
    progress.Show();
    const std::vector<PlannedFile> plan =
        ForFile(options.archive, [&] { return Plan(*archive, reader, indices, options.raw, warnings, progress); });

    SpritePalettes palettes(options.palettes, warnings, progress);
    OutputFolder folder(options.folder.empty() ? "." : options.folder);
    const std::string shownFolder =
        options.folder.empty() ? "" : options.folder.back() == '/' ? options.folder : options.folder + "/";
    for (const PlannedFile& file : plan) {
        OutputFolder::File output = folder.Create(file.fileName, options.overwrite);
        ForFile(options.archive, [&] {
            ForEntry(file.stored, [&] {
                WriteEntry(reader, file, options.raw, palettes, [&](std::span<const uint8_t> bytes) { output.Write(bytes); });
            });
        });
        output.Commit();
        if (!options.quiet) {
            progress.Hide();
            out << ShowPath(shownFolder) << ShownName(file.fileName) << '\n';
            progress.Show();
        }
        progress.StepIt();
    }
    return 0;
}

}  // namespace vantelm::cli
