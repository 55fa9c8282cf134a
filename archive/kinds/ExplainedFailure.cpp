#include "archive/kinds/ExplainedFailure.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "archive/common/LodExceptions.h"
#include "archive/common/NameEscapes.h"
#include "archive/common/ReadExactly.h"
#include "archive/kinds/ArchiveKinds.h"
#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/LodRows.h"
#include "archive/kinds/OpenByExtension.h"
#include "archive/kinds/VidBase.h"
#include "platform/FileStream.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

// Opening failed before the file was read: it is missing, unreadable or
// locked, and the system's text says so.
bool FailedToOpen(const std::exception& failure) {
    return dynamic_cast<const EOSError*>(&failure) != nullptr || dynamic_cast<const EFOpenError*>(&failure) != nullptr;
}

std::string NotThatKind(const std::string& path, const std::exception& failure) {
    std::string hint =
        "not " + KindWithArticle(path) + " archive, the kind its extension chooses (" + KindChoiceText() + ")";
    // For "x.snd" the hint starts "not an SND archive"; the reason is appended only when the
    // table's size gave the file away.
    if (IsTableBeyondFile(failure)) hint += ": its table would be larger than the file";
    return hint;
}

// A LOD header of the new style whose directory no row has: what the
// header says, and what the table knows.
std::string UnknownVersion(const EKtLodUnknownVersion& failure) {
    return "its header gives version \"" + ShowName(failure.Version()) + "\" and directory \"" +
           ShowName(failure.DirName()) + "\", and no type of LOD archive has that directory: the known ones are " +
           KnownDirectories();
}

// Whether the file holds at least one entry of the kind, its first entry's
// data what that kind stores: the SND reader looks at it already, the VID
// one does not.
bool ReadsAs(TKtQvArchive& archive, const std::string& path) {
    try {
        archive.Files().KeepReadHandle();
        archive.Load(path);
        if (archive.Count() == 0) return false;
        return dynamic_cast<TKtVidBase*>(&archive) == nullptr ||
               !TKtEntryReader(archive).Glance(0).VideoExtension.empty();
    } catch (const std::exception&) {
        return false;
    }
}

// A sound or video archive under another extension is refused as a LOD
// archive: the kind its table reads as, when it reads as one.
const TKtArchiveFiles* OtherKindItReadsAs(const std::string& path, TKtVariant variant) {
    if (ArchiveFilesOf(path).Kind != TKtArchiveFamily::Lod) return nullptr;
    for (const TKtArchiveFiles& files : kArchiveFiles) {
        if (files.Kind == TKtArchiveFamily::Lod) continue;
        if (ReadsAs(*NewArchiveOf(files.Kind, variant), path)) return &files;
    }
    return nullptr;
}

std::string WhyNotAnArchive(const std::string& path, TKtVariant variant, const std::exception& failure) {
    if (const TKtArchiveFiles* other = OtherKindItReadsAs(path, variant))
        return "not " + KindWithArticle(path) + " archive; it reads as a " + std::string(other->KindName) +
               " archive: name it " + std::string(other->DefaultExt);
    if (const auto* unknown = dynamic_cast<const EKtLodUnknownVersion*>(&failure)) return UnknownVersion(*unknown);
    return NotThatKind(path, failure);
}

template <typename Open>
std::unique_ptr<TKtQvArchive> OpenNamingFailures(const std::string& path, TKtVariant variant, Open open) {
    try {
        return open();
    } catch (const std::exception& failure) {
        EExplainedFailure about = AboutFile(path, failure);
        if (path.empty())
            about.AddHint("no archive is named: the path is empty");
        else if (!FailedToOpen(failure))
            about.AddHint(WhyNotAnArchive(path, variant, failure));
        throw about;
    }
}

// Failures of the archive file itself rather than of the file being added:
// opening, writing or growing the archive.
bool ConcernsArchive(const std::exception& failure) {
    if (FailedToOpen(failure) || dynamic_cast<const EWriteError*>(&failure) != nullptr ||
        dynamic_cast<const EKtArchiveTooLarge*>(&failure) != nullptr)
        return true;
    return std::string_view(failure.what()) == "Assertion failure";
}

std::string Files(size_t count) { return count == 1 ? "1 file" : std::to_string(count) + " files"; }

// Where an add of several files stopped, and what it left in the archive.
std::string StoppedAt(const TKtAddStep& step, bool namingTheFile) {
    // Unsigned, so Position must be below Count. Position 2 of Count 5 leaves 2 after it and reads
    // "file 3 of 5: the 2 files before it were added; this file and the 2 files after it were
    // not".
    const size_t after = step.Count - step.Position - 1;
    std::string text = "adding stopped at " + (namingTheFile ? step.File + ", " : std::string()) + "file " +
                       std::to_string(step.Position + 1) + " of " + std::to_string(step.Count) + ": ";
    text += step.Position == 0   ? "no file was added"
            : step.Position == 1 ? "the file before it was added"
                                 : "the " + std::to_string(step.Position) + " files before it were added";
    text += after == 0 ? "; this file was not" : "; this file and the " + Files(after) + " after it were not";
    return text;
}

// The exception being handled when it is this failure: kept, so that those
// who show it can still tell what was raised.
std::exception_ptr CauseOf(const std::exception& failure) {
    // An exception_ptr cannot be looked into directly, so it is rethrown and the caught object's
    // address compared with failure's. Outside a handler, or when another exception is being
    // handled, the result is null and the failure goes without a cause.
    const std::exception_ptr current = std::current_exception();
    if (!current) return nullptr;
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& handled) {
        if (&handled == &failure) return current;
    } catch (...) {
    }
    return nullptr;
}

}  // namespace

bool WriteRefused(const std::exception& failure) {
    if (const auto* explained = dynamic_cast<const EExplainedFailure*>(&failure)) {
        if (!explained->Cause()) return false;
        try {
            std::rethrow_exception(explained->Cause());
        } catch (const std::exception& cause) {
            return WriteRefused(cause);
        } catch (...) {
            return false;
        }
    }
    const auto* system = dynamic_cast<const EOSError*>(&failure);
    if (system == nullptr) return false;
    const uint32_t code = system->ErrorCode();
    return code == EACCES || code == EPERM || code == EROFS;
}

std::string NotWritableHint(const std::string& path) {
    return "the archive cannot be written: make it and its folder writable (chmod u+w " + path +
           "), or copy it to a folder you can write and open the copy";
}

EExplainedFailure AboutArchiveWrite(const std::string& path, const std::exception& failure) {
    EExplainedFailure about = AboutFile(path, failure);
    const bool told =
        std::find(about.Hints().begin(), about.Hints().end(), NotWritableHint(path)) != about.Hints().end();
    if (WriteRefused(failure) && !told) about.AddHint(NotWritableHint(path));
    return about;
}

EExplainedFailure AboutFile(const std::string& file, const std::exception& failure) {
    if (const auto* already = dynamic_cast<const EExplainedFailure*>(&failure)) return *already;
    // One explanation for a file shorter than what it says it holds,
    // whichever library variant read it: the command line and the windows
    // give the same numbers.
    if (const std::optional<std::string> shortRead = ShortReadText(failure)) return EExplainedFailure(file, *shortRead);
    return EExplainedFailure(file, failure.what(), {}, CauseOf(failure));
}

std::unique_ptr<TKtQvArchive> OpenArchive(const std::string& path, TKtVariant variant) {
    return OpenNamingFailures(path, variant, [&] { return OpenByExtension(path, variant); });
}

std::unique_ptr<TKtQvArchive> OpenArchiveToRead(const std::string& path, TKtVariant variant) {
    return OpenNamingFailures(path, variant, [&] { return OpenToRead(path, variant); });
}

// The bare pointer is good for the whole run and ends in a zero because KindName views a string
// literal.
const char* KindOfPath(const std::string& path) { return ArchiveFilesOf(path).KindName.data(); }

std::string KindWithArticle(const std::string& path) {
    const TKtArchiveFiles& files = ArchiveFilesOf(path);
    return std::string(files.Article) + ' ' + std::string(files.KindName);
}

void AddFileExplained(TKtQvArchive& archive, const TKtAddStep& step, int32_t paletteIndex) {
    AddFileExplained(archive, step, [&](TStream& input) {
        archive.AddFromStream(ExtractFileName(step.File), input, -1, paletteIndex);
    });
}

void AddFileExplained(TKtQvArchive& archive, const TKtAddStep& step, const std::function<void(TStream& input)>& add) {
    std::unique_ptr<TFileStream> input;
    AddStepExplained(
        archive, step, [&] { input = std::make_unique<TFileStream>(step.File, fmOpenRead | fmShareDenyWrite); },
        [&] { add(*input); });
}

void AddStepExplained(TKtQvArchive& archive, const TKtAddStep& step, const std::function<void()>& open,
                      const std::function<void()>& add) {
    try {
        open();
        try {
            add();
        } catch (const EKtLodWrongFileName& failure) {
            EExplainedFailure about = AboutFile(step.File, failure);
            // The field keeps one byte for the zero that ends the name.
            about.AddHint("the archive's table holds names of up to " +
                          std::to_string(archive.Files().Layout().NameWidth - 1) + " bytes");
            throw about;
        } catch (const EExplainedFailure&) {
            throw;
        } catch (const std::exception& failure) {
            if (ConcernsArchive(failure)) throw AboutArchiveWrite(step.ArchivePath, failure);
            throw;
        }
    } catch (const EExplainedFailure& failure) {
        EExplainedFailure about = failure;
        if (step.Count > 1) about.AddHint(StoppedAt(step, about.File() != step.File));
        throw about;
    } catch (const std::exception& failure) {
        EExplainedFailure about = AboutFile(step.File, failure);
        if (step.Count > 1) about.AddHint(StoppedAt(step, false));
        throw about;
    }
}

}  // namespace vantelm
