/*
 * Writes chosen entries of an archive as files, in two stages. Planning settles each file name and
 * refuses the whole job when a name would not bring the same record back or two entries would get
 * one file; no output is written until that has passed. Writing then goes through the plan in
 * order, one file at a time, asking before it replaces a file if the caller wants that, and stops
 * between files on a cancel. Sprites take their colours from a palette store that remembers what
 * it has looked up.
 */
#include "extraction/Extraction.h"

#include <algorithm>

#include "archive/common/NameEscapes.h"
#include "archive/records/BmpWrite.h"
#include "extraction/OutputFolder.h"
#include "extraction/SafeName.h"
#include "extraction/SharedNames.h"
#include "platform/Exceptions.h"

namespace vantelm {

namespace {

// One step done, then the messages that came meanwhile (a press of Cancel).
void Step(const TExtractReport& report) {
    if (report.Progress == nullptr) return;
    report.Progress->StepIt();
    report.Progress->ProcessMessages();
}

// A failure while reading or decoding one entry, named after it.
template <typename Work>
auto ForEntry(const std::string& stored, Work work) {
    // Only Exception is caught and renamed; other exceptions pass unchanged. Calls can nest: a
    // damaged palette met while writing a sprite gives a message with the sprite's name, then the
    // palette's.
    try {
        return work();
    } catch (const Exception& failure) {
        throw Exception(ShowName(stored) + ": " + failure.Message());
    }
}

void Tell(const std::function<void(const std::string&)>& warn, const std::string& text) {
    if (warn) warn(text);
}

std::vector<uint8_t> ImageFile(const TKtEntryRecord& record, TExtractPalettes& palettes) {
    TKtDecodedImage image = DecodeImage(record.Info, record.Bytes);
    // A sprite's record names its palette by number, and one without a number uses palette 0.
    // Other images keep the palette they were decoded with.
    if (record.Info.Kind == TKtRecordKind::Sprite) image.Palette = palettes.For(record.Info.Palette.value_or(0));
    return EncodeBmp(image);
}

}  // namespace

TExtractPalettes::TExtractPalettes(std::unique_ptr<TKtQvArchive> bitmaps, std::function<void(const std::string&)> warn,
                                   std::string archiveText, std::string neededText)
    : FArchive(std::move(bitmaps)),
      FWarn(std::move(warn)),
      FArchiveText(std::move(archiveText)),
      FNeededText(std::move(neededText)) {}

TKtRgbPalette TExtractPalettes::For(int32_t number) {
    auto known = FKnown.find(number);
    // The grey ramp for a missing palette is remembered too, so its warning comes once a number,
    // not once a sprite. When Find throws, nothing is stored and the next call looks again.
    if (known == FKnown.end()) known = FKnown.emplace(number, Find(number)).first;
    return known->second;
}

TKtRgbPalette TExtractPalettes::Find(int32_t number) {
    // At least three digits: 7 gives "pal007" and 1234 gives "pal1234". The plain name is tried
    // before the one with ".act".
    const std::string name = FormatText("pal%03d", number);
    int32_t index = 0;
    if (FArchive && (FArchive->Files().FindByName(name, index) || FArchive->Files().FindByName(name + ".act", index))) {
        const std::string stored = FArchive->GetName(index);
        return ForEntry(stored, [&] {
            const TKtEntryRecord palette = TKtEntryReader(*FArchive).Record(index);
            return DecodePalette(palette.Info, palette.Bytes);
        });
    }
    // Reached without a bitmap archive as well as when the archive lacks the palette; the text
    // tells the two apart.
    Tell(FWarn, "palette " + name + (FArchive ? " is not in " + FArchiveText : " needs " + FNeededText) +
                    "; sprites with it are written with a grey ramp");
    return GreyRamp();
}

// Matches the calls of Step: planning steps once an entry unless raw, and writing once an entry
// always. Five entries make 10 steps, or 5 when raw. A change to either loop has to be made here
// too.
int32_t ExtractSteps(size_t count, bool raw) { return static_cast<int32_t>(count * (raw ? 1 : 2)); }

std::vector<int32_t> AllEntries(const TKtQvArchive& archive) {
    std::vector<int32_t> all(static_cast<size_t>(std::max(archive.Count(), 0)));
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int32_t>(i);
    return all;
}

std::vector<TExtractFile> PlanExtract(TKtQvArchive& archive, TKtEntryReader& reader,
                                      const std::vector<int32_t>& indices, const TExtractOptions& options,
                                      const TExtractReport& report) {
    const TKtEntryContext context = ContextOf(archive);
    std::vector<TExtractFile> plan;
    // Runs parallel to plan, one element an entry in the same order; the loop below pairs them by
    // position.
    std::vector<WrittenName> names;
    std::string changed;
    for (const int32_t index : indices) {
        TExtractFile file{index, archive.GetName(index), {}, {}};
        names.push_back({index, file.Stored, file.Stored});
        if (!options.Raw) {
            file.Info = ForEntry(file.Stored, [&] { return reader.Inspect(index); });
            const TKtDecodedName decoded = DecodedNameFor(context, file.Info, file.Stored);
            // Collected instead of thrown at once, so that one message names all the entries
            // concerned.
            if (!decoded.ComesBack) changed += (changed.empty() ? "" : ", ") + ShowName(file.Stored);
            names.back().name = decoded.FileName;
            Step(report);
        }
        plan.push_back(std::move(file));
    }
    if (!changed.empty())
        throw Exception("Added back, these files would not give the same records: " + changed + options.RawAdvice);
    const std::vector<std::string> shared = NameSharedEntries(archive, !options.Raw, names);
    // File names are made safe before the check for duplicates, since two different names may
    // become the same one.
    for (size_t i = 0; i < plan.size(); ++i) plan[i].FileName = SafeFileName(names[i].name);

    // Points into plan, which must not grow from here on.
    std::map<std::string, const TExtractFile*> taken;
    for (const TExtractFile& file : plan) {
        // When the name is taken, emplace keeps the earlier entry, and other then leads to it for
        // the message.
        const auto [other, fresh] = taken.emplace(file.FileName, &file);
        if (!fresh)
            throw Exception("Entries " + ShowName(other->second->Stored) + " and " + ShowName(file.Stored) +
                            " would both be written as " + ShowName(file.FileName) +
                            (options.Raw ? "" : options.RawAdvice));
    }
    // Told only now, so a refused plan gives its error without these lines before it.
    for (const std::string& line : shared) Tell(report.Warn, line);
    return plan;
}

void WriteExtracted(TKtEntryReader& reader, const TExtractFile& file, bool raw, TExtractPalettes& palettes,
                    const TKtByteSink& write) {
    // The sink runs inside ForEntry, so a failure to write the output is also reported under the
    // entry's name.
    ForEntry(file.Stored, [&] {
        if (raw) {
            reader.CopyStored(file.Index, write);
        } else if (IsContentRecord(file.Info.Kind)) {
            // Raw and content records go to the sink through the reader; an image is built whole
            // in memory first, as it has to be decoded and encoded again.
            reader.CopyContent(file.Index, file.Info, write);
        } else {
            write(ImageFile(reader.Record(file.Index), palettes));
        }
    });
}

std::vector<std::string> Extract(TKtQvArchive& archive, const std::vector<int32_t>& indices,
                                 const TExtractOptions& options, TExtractPalettes& palettes,
                                 const TExtractReport& report) {
    TKtEntryReader reader(archive);
    const std::vector<TExtractFile> plan = PlanExtract(archive, reader, indices, options, report);
    return ExtractPlanned(reader, plan, options, palettes, report);
}

std::vector<std::string> ExtractPlanned(TKtEntryReader& reader, const std::vector<TExtractFile>& plan,
                                        const TExtractOptions& options, TExtractPalettes& palettes,
                                        const TExtractReport& report) {
    OutputFolder folder(options.Folder.empty() ? "." : options.Folder);
    std::vector<std::string> written;
    for (const TExtractFile& file : plan) {
        // Looked at between files only, so a file once begun is finished. Files written before the
        // cancel stay and are in the answer.
        if (report.Progress != nullptr && report.Progress->Terminated()) break;
        bool overwrite = options.Overwrite;
        // The question is put only for a file that exists, and not at all when overwriting was
        // allowed from the start.
        if (!overwrite && report.Replace && folder.Holds(file.FileName)) {
            if (!report.Replace(folder.Path() + "/" + file.FileName)) {
                // A file the user chose to keep counts as a step as well, or the progress would
                // end short of its total.
                Step(report);
                continue;
            }
            overwrite = true;
        }
        OutputFolder::File output = folder.Create(file.FileName, overwrite);
        WriteExtracted(reader, file, options.Raw, palettes,
                       [&](std::span<const uint8_t> bytes) { output.Write(bytes); });
        // Reached only when the whole entry has been written; an exception on the way skips it,
        // and the name is then not reported as written.
        output.Commit();
        written.push_back(file.FileName);
        if (report.Written) report.Written(file.FileName);
        Step(report);
    }
    return written;
}

}  // namespace vantelm
