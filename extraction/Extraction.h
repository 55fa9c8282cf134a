// Taking files out of an archive into a folder, decoded into files that
// adding takes back as records of the same kind, or as stored. The command
// line's extract and the browser's window run the same steps: plan every
// file's name, then write each under a temporary name that it takes only
// when complete.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "archive/common/ByteSource.h"
#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/KtArchive.h"
#include "archive/records/RecordDecode.h"
#include "platform/RunProgress.h"

namespace vantelm {

// What a run tells whoever runs it, and asks it. Each may be left unset.
struct TExtractReport {
    // A warning about the run as a whole (entries that share a name,
    // palettes written under another name, palettes not found).
    std::function<void(const std::string& text)> Warn;
    // Told of each step of ExtractSteps(...) done, its messages handled
    // after each, and asked between files whether to stop there (files
    // written stay).
    TRunProgress* Progress = nullptr;
    // A file written and given its name, a single path component.
    std::function<void(const std::string& fileName)> Written;
    // Asked, in a run that may not replace files, about each file whose
    // name is taken (path as messages name it): true replaces it, false
    // skips it. Unset: the run fails on it with EOutputExists.
    std::function<bool(const std::string& path)> Replace;
};

// One file of a run.
struct TExtractFile {
    int32_t Index = 0;
    std::string Stored;    // the entry's name
    std::string FileName;  // a single path component inside the folder
    TKtRecordInfo Info;    // decoded runs: the record the entry holds
};

// The palettes sprites name by number, looked up once each in a bitmaps
// archive; a grey ramp stands in for one that is not there, with a warning.
class TExtractPalettes {
public:
    // bitmaps: open to read (OpenToRead), or none. The warnings name it
    // as archiveText ("the --palettes archive") and say what a run without
    // one needs as neededText ("--palettes").
    TExtractPalettes(std::unique_ptr<TKtQvArchive> bitmaps, std::function<void(const std::string&)> warn,
                     std::string archiveText, std::string neededText);
    TKtRgbPalette For(int32_t number);

private:
    TKtRgbPalette Find(int32_t number);

    std::unique_ptr<TKtQvArchive> FArchive;
    std::function<void(const std::string&)> FWarn;
    std::string FArchiveText;
    std::string FNeededText;
    std::map<int32_t, TKtRgbPalette> FKnown;
};

struct TExtractOptions {
    std::string Folder;  // made with its missing parents
    bool Raw = false;    // stored bytes instead of decoded files
    bool Overwrite = false;
    // Appended to the refusal of a decoded run whose files would not come
    // back the same: how the user asks for stored bytes instead.
    std::string RawAdvice;
};

// Steps a run of count files takes: decoding reads every record twice,
// once to name the files, once to write them.
int32_t ExtractSteps(size_t count, bool raw);

// Every entry, in table order.
std::vector<int32_t> AllEntries(const TKtQvArchive& archive);

// Names every file and checks the run as a whole before anything is
// written: entries that share a name are each written under a name of
// their own (NAME~2.ext), and two entries that would give the same file
// fail the run, as does a decoded file that adding would not take back as
// the same record.
std::vector<TExtractFile> PlanExtract(TKtQvArchive& archive, TKtEntryReader& reader,
                                      const std::vector<int32_t>& indices, const TExtractOptions& options,
                                      const TExtractReport& report);

// The file's bytes, a piece at a time: stored bytes and contents as they
// are read and unpacked, so that memory stays bounded whatever the entry's
// size; an image decoded whole (its sides bound its size).
void WriteExtracted(TKtEntryReader& reader, const TExtractFile& file, bool raw, TExtractPalettes& palettes,
                    const TKtByteSink& write);

// The whole run: plan, then each file written into the folder and given its
// name. Failures of the archive name the entry; failures of the folder or
// the disk are EExtractOutput (OutputFolder.h). Answers the files written,
// in order.
std::vector<std::string> Extract(TKtQvArchive& archive, const std::vector<int32_t>& indices,
                                 const TExtractOptions& options, TExtractPalettes& palettes,
                                 const TExtractReport& report);
// Its second half: the planned files written.
std::vector<std::string> ExtractPlanned(TKtEntryReader& reader, const std::vector<TExtractFile>& plan,
                                        const TExtractOptions& options, TExtractPalettes& palettes,
                                        const TExtractReport& report);

}  // namespace vantelm
