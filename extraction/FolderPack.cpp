// Pack's half of a mod kept as a folder: the archive built from the
// manifest's header and entries, and the files it does not list.
#include "extraction/FolderPack.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>

#include "archive/common/LodExceptions.h"
#include "archive/container/NameCompare.h"
#include "archive/kinds/ArchiveKinds.h"
#include "archive/kinds/ExplainedFailure.h"
#include "archive/kinds/OpenByExtension.h"
#include "archive/kinds/PreparedFile.h"
#include "archive/kinds/SndBase.h"
#include "archive/kinds/StoredCopy.h"
#include "extraction/FolderManifest.h"
#include "platform/FileStream.h"
#include "platform/Paths.h"
#include "support/RemoveIfKilled.h"

namespace vantelm {

namespace {

namespace fs = std::filesystem;

// An empty folder gives the bare name, relative to the current directory, and a folder that ends
// in a slash gets no second one.
std::string InFolder(const std::string& folder, std::string_view name) {
    return (folder.empty() || folder.back() == '/' ? folder : folder + "/") + std::string(name);
}

// A missing manifest is tested for first, so the user is told which command writes one rather than
// that a file did not open.
TFolderManifest ReadManifest(const std::string& folder) {
    const std::string path = InFolder(folder, kManifestName);
    return ForFile(path, [&] {
        if (!fs::exists(path))
            throw EExplainedFailure(path, "The folder has no manifest",
                                    {"vantelm extract ARCHIVE -C FOLDER --manifest writes one"});
        TFileStream input(path, fmOpenRead | fmShareDenyWrite);
        std::string text(static_cast<size_t>(input.Size()), '\0');
        input.ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
        return ParseManifest(text);
    });
}

// Regular files directly in the folder (links followed), none starting
// with ".", in byte order of their names.
std::vector<std::string> FolderFileNames(const std::string& folder) {
    std::vector<std::string> names;
    // InFolder takes an empty folder as the current directory; the iterator needs a name for it.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? "." : folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && name.front() != '.' && entry.is_regular_file()) names.push_back(name);
    }
    // A directory is listed in no fixed order. Sorting makes files outside the manifest go in the
    // same way each time.
    std::sort(names.begin(), names.end());
    return names;
}

// The manifest counts as listed, so it is not packed into the archive it describes. The stored
// folder is left out already, being no regular file.
std::vector<std::string> UnlistedFiles(const std::string& folder, const TFolderManifest& manifest) {
    std::set<std::string> listed{std::string(kManifestName)};
    for (const TManifestEntry& entry : manifest.Entries) listed.insert(entry.File);
    std::vector<std::string> unlisted;
    for (const std::string& name : FolderFileNames(folder))
        if (!listed.contains(name)) unlisted.push_back(name);
    return unlisted;
}

// Runs before the new archive is begun, so a manifest that does not fit its folder costs no work.
void CheckListed(const std::string& folder, const TFolderManifest& manifest) {
    const std::string manifestPath = InFolder(folder, kManifestName);
    // Names are the same when CompareNames answers 0, not when their bytes match, so the set
    // refuses every pair that comparison holds equal.
    const auto before = [](const std::string& a, const std::string& b) { return CompareNames(a, b) < 0; };
    std::set<std::string, decltype(before)> names(before);
    for (const TManifestEntry& entry : manifest.Entries) {
        const std::string path = InFolder(folder, entry.File);
        if (!fs::is_regular_file(path))
            throw EExplainedFailure(path, "The manifest lists this file, but the folder has none of that name",
                                    {"restore it, or take its line out of " + manifestPath});
        if (!names.insert(entry.Name).second)
            throw EExplainedFailure(
                manifestPath, "Two entries are named " + entry.Name + ": a table built by adding holds a name once");
    }
}

// A temporary folder holding an empty archive of the manifest's kind,
// loaded: the archive pack's target is made like. Gone when this is.
class TTemplateArchive {
public:
    TTemplateArchive(const TFolderManifest& manifest, const std::string& archivePath) {
        // mkdtemp writes the name it chose over the X's in this string, so the folder's path is
        // known only after the call.
        std::string folder = (fs::temp_directory_path() / "vantelm-pack-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) throw EExplainedFailure(folder, "Cannot make a temporary folder");
        FFolder = folder;
        // The file takes the target's extension, since OpenByExtension goes by it to choose the
        // kind of archive.
        const std::string path = InFolder(folder, "empty" + ExtractFileExt(archivePath));
        {
            // The block closes the stream, so the whole header is in the file before the archive
            // is opened from it.
            TFileStream out(path, fmCreate);
            out.WriteBuffer(manifest.Header.data(), static_cast<int64_t>(manifest.Header.size()));
        }
        // An empty sound archive tells its short entries by this file beside it.
        if (manifest.Kind == "SND" && manifest.EntrySize == 48)
            TFileStream(InFolder(folder, snd::kShortEntriesMarker), fmCreate);
        // Last, because opening reads the header file and, for short sound entries, needs the
        // marker already beside it.
        Archive = OpenByExtension(path, TKtVariant::Adder);
    }
    ~TTemplateArchive() {
        std::error_code ignored;
        // The archive lets go of its files before their folder is removed. Failures of the removal
        // are ignored, as a destructor must not throw.
        Archive.reset();
        fs::remove_all(FFolder, ignored);
    }
    TTemplateArchive(const TTemplateArchive&) = delete;
    TTemplateArchive& operator=(const TTemplateArchive&) = delete;

    std::unique_ptr<TKtQvArchive> Archive;

private:
    std::string FFolder;
};

// The order the manifest's names are in, which the new table keeps: the
// listed entries then go in at its end, one after the other, in their
// order (an unsorted table takes every new name at its end).
TKtNameOrder NameOrderOf(const TFolderManifest& manifest) {
    // Compares neighbours only, which is enough for a whole ordered list. A manifest of no entries
    // or one passes the first test and gives ByName; a list in neither order gives Unsorted, which
    // keeps it as written.
    const auto sortedBy = [&](int (*compare)(std::string_view, std::string_view)) {
        for (size_t i = 1; i < manifest.Entries.size(); ++i)
            if (compare(manifest.Entries[i - 1].Name, manifest.Entries[i].Name) > 0) return false;
        return true;
    };
    if (sortedBy(CompareNames)) return TKtNameOrder::ByName;
    if (sortedBy(CompareByExtension)) return TKtNameOrder::ByExtension;
    return TKtNameOrder::Unsorted;
}

// The new archive at path, empty, of the manifest's kind and header, with
// room for count entries before its data.
std::unique_ptr<TKtQvArchive> TargetLike(const TFolderManifest& manifest, const TPackRequest& request,
                                         const std::string& path, int32_t count) {
    const std::string kind(ArchiveFilesOf(request.ArchivePath).KindName);
    // Checked before the template is made: the extension alone settles the target's kind, and a
    // header of another kind could not be opened under it.
    if (kind != manifest.Kind)
        throw EExplainedFailure(
            request.ArchivePath,
            "The manifest records a " + manifest.Kind + " archive; this name makes a " + kind + " archive",
            {"name the archive with an extension of its kind (" + KindChoiceText() + ")"});
    // Run for the manifest's path, as the header and the entry size tested here both come from it.
    return ForFile(InFolder(request.Folder, kManifestName), [&] {
        const TTemplateArchive empty(manifest, request.ArchivePath);
        if (empty.Archive->Files().Layout().EntrySize != manifest.EntrySize)
            throw EKtLodException("Its header makes entries of " +
                                  std::to_string(empty.Archive->Files().Layout().EntrySize) + " bytes, not the " +
                                  std::to_string(manifest.EntrySize) + " it records");
        // The template is needed only up to here: it and its temporary folder go when this block
        // ends, while the target stays.
        std::unique_ptr<TKtQvArchive> target = empty.Archive->CreateLike(path, count);
        // Set while the table is still empty, before PackFolder adds the first file.
        target->Files().FillInOrder(NameOrderOf(manifest));
        return target;
    });
}

constexpr std::string_view kPackInfix = ".vantelm-pack-";

// The copies packs that a kill ended left beside path: those of processes
// no longer running. Answers their paths.
std::vector<std::string> RemoveLeftovers(const std::string& path) {
    // For a target mod.lod, a pack run by process 4312 leaves mod.lod.vantelm-pack-4312. Only
    // names of this shape, with nothing but digits after the infix, are considered, so a user's
    // own files beside the archive stay.
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + std::string(kPackInfix);
    std::vector<std::string> removed;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string pid = name.substr(prefix.size());
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone means it
        // does not; a refusal for lack of rights means it runs under another user, and its copy is
        // kept.
        if (kill(static_cast<pid_t>(std::stol(pid)), 0) == 0 || errno != ESRCH) continue;
        // Answers true only for a file really removed, so one that could not be removed is not
        // reported.
        if (fs::remove(entry.path(), error)) removed.push_back(entry.path().string());
    }
    return removed;
}

// The new archive beside the old one until it is complete; removed unless
// it took the old one's place, also when a signal ends the program.
class TNewArchiveFile {
public:
    explicit TNewArchiveFile(const std::string& path)
        : FPath(path),
          FTemporary(path + std::string(kPackInfix) + std::to_string(getpid())),
          FRemoval(FTemporary),
          FLeftovers(RemoveLeftovers(path)) {
        // A leftover with this process's own number is not taken by RemoveLeftovers, which sees
        // that process running; it is removed here, before the new archive is written under the
        // name.
        fs::remove(FTemporary);
    }
    ~TNewArchiveFile() {
        std::error_code ignored;
        if (!FCommitted) fs::remove(FTemporary, ignored);
    }
    TNewArchiveFile(const TNewArchiveFile&) = delete;
    TNewArchiveFile& operator=(const TNewArchiveFile&) = delete;

    const std::string& Temporary() const { return FTemporary; }
    const std::vector<std::string>& Leftovers() const { return FLeftovers; }
    void Commit() {
        // The temporary file is in the target's own folder, so this is a rename within one
        // directory that replaces an old archive in one step. If it throws, FCommitted stays false
        // and the destructor removes the temporary file.
        fs::rename(FTemporary, FPath);
        FCommitted = true;
    }

private:
    std::string FPath;
    // Declared before FRemoval, which is built from it: members are initialised in the order of
    // their declaration.
    std::string FTemporary;
    TRemoveIfKilled FRemoval;
    std::vector<std::string> FLeftovers;
    bool FCommitted = false;
};

// A file of the pack; a listed one as extract wrote it goes in as the
// entry's stored bytes.
struct TPackedFile final : TKtPreparedFile {
    // Set once CheckStored has run, whether on a worker or in Ready. Stored being null means
    // "convert the file" only when this is true.
    bool Checked = false;
    // The open file of stored bytes, until Ready hands it over to the add.
    std::unique_ptr<TFileStream> Stored;
};

// The folder's files, each prepared on a worker (PreparedFile.h).
class TPackRun {
public:
    TPackRun(const TPackRequest& request, const TFolderManifest& manifest, TKtQvArchive& target,
             std::vector<std::string> files);

    TKtAddItems Items();

    // The order is a rule that Listed rests on: file i belongs to manifest entry i as long as i is
    // below the count of entries. With 3 entries and 5 files, positions 3 and 4 are files the
    // manifest does not list.
    const std::vector<std::string> Files;  // the listed ones first, then the others

private:
    TKtAddStep Step(size_t position) const { return {FRequest.ArchivePath, Files[position], position, Files.size()}; }
    const TManifestEntry* Listed(size_t position) const {
        return position < FManifest.Entries.size() ? &FManifest.Entries[position] : nullptr;
    }
    std::vector<std::string> NamesOf(size_t position) const;
    TKtPrepareAs AsOf(size_t position) const;
    // Whether the file is as extract wrote it: then its stored bytes go in.
    void CheckStored(size_t position, TPackedFile& file) const;
    TKtReadyAdd Ready(size_t position, TPackedFile& file);

    // The request, manifest and target are held by reference, so they must outlive the run;
    // PackFolder declares them before it.
    const TPackRequest& FRequest;
    const TFolderManifest& FManifest;
    TKtQvArchive& FTarget;
    TKtPreparingTwin FTwin;
    // A position left empty here is not prepared ahead, and Ready does that file's work itself.
    std::vector<std::optional<TKtPrepareAs>> FPlanned;  // PlanEach's
};

TPackRun::TPackRun(const TPackRequest& request, const TFolderManifest& manifest, TKtQvArchive& target,
                   std::vector<std::string> files)
    : Files(std::move(files)), FRequest(request), FManifest(manifest), FTarget(target), FTwin(target, nullptr) {
    // Done in the body rather than the initialiser list, since AsOf uses the other members, which
    // must be set by then.
    FPlanned = PlanEach(Files.size(), [this](size_t position) { return AsOf(position); });
}

// A listed entry may have another name than its file (ghost.bmp holds ghost), so both are given.
std::vector<std::string> TPackRun::NamesOf(size_t position) const {
    std::vector<std::string> names{ExtractFileName(Files[position])};
    if (const TManifestEntry* entry = Listed(position)) names.push_back(entry->Name);
    return names;
}

// The manifest's palette comes before the request's: a file listed with "palette 7" gets 7
// whatever the request says, and one listed without a palette gets the request's.
TKtPrepareAs TPackRun::AsOf(size_t position) const {
    const TManifestEntry* entry = Listed(position);
    const std::string name = entry != nullptr ? entry->File : ExtractFileName(Files[position]);
    const int32_t palette = entry != nullptr ? entry->Palette.value_or(FRequest.PaletteIndex) : FRequest.PaletteIndex;
    return {name, FTarget.PaletteForAdd(name, palette)};
}

// The callbacks hold this object's address, so it must stay in place until RunAdds is done with
// the items.
TKtAddItems TPackRun::Items() {
    TKtAddItems items{.ArchivePath = FRequest.ArchivePath, .Items = Files};
    items.NamesOf = [this](size_t position) { return NamesOf(position); };
    items.PrepareAhead = [this](size_t position) {
        auto file = std::make_unique<TPackedFile>();
        if (FPlanned[position])
            FTwin.Prepare(Step(position), *FPlanned[position], *file, [&] {
                // The answer tells the twin whether stored bytes were found, in which case the
                // file's own content is not what goes in.
                CheckStored(position, *file);
                return file->Stored != nullptr;
            });
        return file;
    };
    items.Prepare = [this](size_t position, TKtPreparedItem& item) {
        // The cast holds because PrepareAhead makes nothing but TPackedFile.
        return Ready(position, static_cast<TPackedFile&>(item));
    };
    return items;
}

void TPackRun::CheckStored(size_t position, TPackedFile& file) const {
    file.Checked = true;
    const TManifestEntry* entry = Listed(position);
    TStream& input = *file.Input;
    // The size is compared first, so a file whose length changed is not read through for its hash.
    if (entry == nullptr || !entry->Stored || input.Size() != entry->FileSize) return;
    const bool unchanged = ContentHash(input) == entry->FileHash;
    // Hashing left the stream at its end; a changed file is converted from this same stream and
    // must be read from its start.
    input.SetPosition(0);
    if (!unchanged) return;
    const std::string stored = InFolder(InFolder(FRequest.Folder, kStoredFolderName), entry->File);
    file.Stored = ForFile(stored, [&] { return std::make_unique<TFileStream>(stored, fmOpenRead | fmShareDenyWrite); });
    // Ready passes this size on as an int32_t, so anything above 2147483647 has to stop here.
    if (file.Stored->Size() > INT32_MAX) throw EKtLodException("File is too large for the archive (2 GB at most)");
}

// Makes the add for one file from what a worker prepared, or from the beginning when nothing was.
// A failure noted earlier is dealt with first, against the settings the file would have now.
TKtReadyAdd TPackRun::Ready(size_t position, TPackedFile& file) {
    RaiseFailureThatStands(file, [&] { return AsOf(position); });
    TKtReadyAdd ready;
    AddStepExplained(
        FTarget, Step(position), [&] { OpenUnopened(file, Files[position]); },
        [&] {
            // Covers a file no worker checked. Without it an unchanged file would be converted,
            // and its entry could differ from the stored bytes.
            if (!file.Checked) CheckStored(position, file);
            const TManifestEntry* entry = Listed(position);
            if (file.Stored != nullptr) {
                ready.Result.Name = entry->Name;
                // An UnpackedSize of -1 passes through for bytes the table does not pack.
                ready.Add.emplace(PreparedStored(entry->Name, *file.Stored, static_cast<int32_t>(file.Stored->Size()),
                                                 entry->UnpackedSize));
                // The add reads from this stream, so ownership goes along with it. Moving the
                // pointer leaves the stream where it was, and the reference given above stays
                // good.
                ready.Input = std::move(file.Stored);
                return;
            }
            TKtPreparedAdd& add = ready.Add.emplace(std::move(PreparedAs(FTarget, file, AsOf(position))));
            int32_t index = 0;
            // A listed file goes in under the manifest's name, not the one conversion derives from
            // the file's. An unlisted file keeps the derived name and is reported as Replaced when
            // the table already has it.
            if (entry != nullptr)
                add.Name = entry->Name;
            else if (FTarget.Files().FindByName(add.Name, index))
                ready.Result.Outcome = TKtAddOutcome::Replaced;
            ready.Result.Name = add.Name;
            // Handed over only when the add still reads from the file itself; an add with another
            // source has no need of it.
            if (add.Source == file.Input.get()) ready.Input = std::move(file.Input);
        });
    return ready;
}

}  // namespace

// Answers the files in the order they are packed: the manifest's entries first, position for
// position, then the unlisted ones by name.
std::vector<std::string> PackedFiles(const std::string& folder) {
    const TFolderManifest manifest = ReadManifest(folder);
    CheckListed(folder, manifest);
    std::vector<std::string> files;
    for (const TManifestEntry& entry : manifest.Entries) files.push_back(InFolder(folder, entry.File));
    for (const std::string& name : UnlistedFiles(folder, manifest)) files.push_back(InFolder(folder, name));
    return files;
}

std::vector<std::string> PackFolder(const TPackRequest& request, TKtAddReport& report) {
    const TFolderManifest manifest = ReadManifest(request.Folder);
    std::vector<std::string> files = PackedFiles(request.Folder);
    // Declared before the target, so that on a failure the target is destroyed first and its
    // temporary file removed after it. The old archive is untouched until Commit.
    TNewArchiveFile file(request.ArchivePath);
    const std::unique_ptr<TKtQvArchive> target =
        TargetLike(manifest, request, file.Temporary(), static_cast<int32_t>(files.size()));
    TPackRun run(request, manifest, *target, std::move(files));
    RunAdds(*target, run.Items(), report);
    // An archive of no entries is its header alone.
    if (run.Files.empty()) target->Files().Save();
    // Comes after every add and save, so a failure before this point leaves the old archive in its
    // place.
    ForFile(request.ArchivePath, [&] { file.Commit(); });
    return file.Leftovers();
}

}  // namespace vantelm
