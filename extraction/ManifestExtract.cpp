// Extract's half of a mod kept as a folder: the manifest, and the stored
// bytes of the entries that add would store otherwise.
#include <memory>

#include "archive/kinds/ArchiveKinds.h"
#include "archive/kinds/LodBase.h"
#include "extraction/FolderManifest.h"
#include "extraction/FolderPack.h"
#include "extraction/OutputFolder.h"
#include "platform/FileStream.h"

namespace vantelm {

namespace {

// Reads from the stream's current position, so a caller whose stream has just been written or read
// must rewind it first.
std::vector<uint8_t> BytesOf(TStream& stream, int64_t size) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    stream.ReadBuffer(bytes.data(), size);
    return bytes;
}

// Whether adding the file gives exactly what entry index stores: the
// record (or bytes) add prepares, packed as the preparation packs it for
// the table, compared with the stored bytes and the table's sizes. A file
// add refuses does not.
bool AddGivesStored(TKtQvArchive& archive, TKtEntryReader& reader, int32_t index, const std::string& path,
                    const std::string& fileName, int32_t palette) {
    // Opened outside the try, so a decoded file that cannot be opened raises to the caller instead
    // of counting as one that add refuses.
    TFileStream input(path, fmOpenRead | fmShareDenyWrite);
    std::vector<uint8_t> bytes;
    bool packed = false;
    int64_t unpacked = 0;
    try {
        const TKtPreparedAdd add = archive.PrepareAdd(fileName, input, -1, palette);
        packed = add.Packed != nullptr;
        unpacked = add.DataSize();
        // BytesOf reads from where the stream stands, so the packed copy is rewound before it is
        // read whole.
        if (packed) add.Packed->SetPosition(0);
        bytes = packed ? BytesOf(*add.Packed, add.Packed->Size()) : BytesOf(add.Data(), add.DataSize());
    } catch (const std::exception&) {
        // A refusal is an answer here, not a failure: false makes EntryOf keep the entry's stored
        // bytes, and the extract goes on.
        return false;
    }
    TKtQvFiles& files = archive.Files();
    // Equal bytes are not enough, because the table also records whether an entry is packed and
    // its unpacked size. These are compared first, which spares reading the stored bytes when they
    // already differ.
    if (packed != files.IsPacked(index) || (packed && files.UnpackedSize(index) != unpacked)) return false;
    return reader.StoredBytes(index) == bytes;
}

// Looks the archive's family up in kArchiveFiles; a family without a row there gets the name in
// kOtherFiles.
std::string KindNameOf(const TKtQvArchive& archive) {
    const TKtArchiveFamily family = ContextOf(archive).Family;
    for (const TKtArchiveFiles& row : kArchiveFiles)
        if (row.Kind == family) return std::string(row.KindName);
    return std::string(kOtherFiles.KindName);
}

// The kind, the layout and the header an empty archive like this one has.
TFolderManifest ManifestHead(TKtQvArchive& archive) {
    TFolderManifest manifest{.Kind = KindNameOf(archive), .EntrySize = archive.Files().Layout().EntrySize};
    const std::unique_ptr<TKtQvArchive> empty =
        archive.CreateLike(archive.Files().ReadPath() + ".header", 0);  // writes nothing
    TMemoryStream header;
    empty->WriteHeader(empty->Files(), header);
    header.SetPosition(0);
    manifest.Header = BytesOf(header, header.Size());
    return manifest;
}

// Empty for an archive that is not a TKtLodBase or whose TypeIndex is neither 3 nor 4; EntryOf
// then compares with palette 0 but leaves the manifest's palette unset.
std::optional<int32_t> SpritePaletteOf(TKtQvArchive& archive, int32_t index) {
    auto* lod = dynamic_cast<TKtLodBase*>(&archive);
    if (lod == nullptr || (lod->TypeIndex != 3 && lod->TypeIndex != 4)) return std::nullopt;
    return lod->SpritePalette(index);
}

class TStoredFolder {
public:
    TStoredFolder(std::string path, bool overwrite) : FPath(std::move(path)), FOverwrite(overwrite) {}

    // The copy takes the decoded file's own name, inside the stored folder. If copying raises
    // before Commit, the destructor of output removes the temporary file, so no partial copy gets
    // that name.
    void Keep(TKtEntryReader& reader, const TExtractFile& file) {
        if (!FFolder) FFolder = std::make_unique<OutputFolder>(FPath);
        OutputFolder::File output = FFolder->Create(file.FileName, FOverwrite);
        reader.CopyStored(file.Index, [&](std::span<const uint8_t> bytes) { output.Write(bytes); });
        output.Commit();
    }

private:
    std::string FPath;
    bool FOverwrite;
    std::unique_ptr<OutputFolder> FFolder;  // made for the first entry kept
};

// Needs the decoded file already in folder, since it reads it back from disk. An entry that add
// reproduces returns early with only its names and palette; any other also gets a size, a hash and
// a stored copy.
TManifestEntry EntryOf(TKtQvArchive& archive, TKtEntryReader& reader, const TExtractFile& file,
                       const std::string& folder, TStoredFolder& stored) {
    TManifestEntry entry{.File = file.FileName, .Name = file.Stored, .Palette = SpritePaletteOf(archive, file.Index)};
    const std::string path = folder + "/" + file.FileName;
    if (AddGivesStored(archive, reader, file.Index, path, file.FileName, entry.Palette.value_or(0))) return entry;
    TFileStream input(path, fmOpenRead | fmShareDenyWrite);
    entry.Stored = true;
    // Size and hash describe the decoded file, not the stored bytes: they let pack tell whether
    // the file is still as extract wrote it, and so whether the stored copy may stand in for it.
    entry.FileSize = input.Size();
    entry.FileHash = ContentHash(input);
    if (archive.Files().IsPacked(file.Index)) entry.UnpackedSize = archive.Files().UnpackedSize(file.Index);
    stored.Keep(reader, file);
    return entry;
}

}  // namespace

std::vector<std::string> ExtractWithManifest(TKtQvArchive& archive, const TExtractOptions& options,
                                             TExtractPalettes& palettes, const TExtractReport& report) {
    TKtEntryReader reader(archive);
    const std::vector<TExtractFile> plan = PlanExtract(archive, reader, AllEntries(archive), options, report);
    // Checked over the whole plan before ExtractPlanned runs, so a clash raises before any entry
    // is written.
    for (const TExtractFile& file : plan)
        if (file.FileName == kManifestName || file.FileName == kStoredFolderName)
            throw Exception("Entry " + file.Stored + " would be written as " + file.FileName +
                            ", the name of the folder's manifest");
    std::vector<std::string> written = ExtractPlanned(reader, plan, options, palettes, report);
    if (written.size() < plan.size()) return written;  // stopped: a manifest would list files not there

    // An empty folder means the current one. Without the "." the paths built below would start
    // with "/", at the root of the file system.
    const std::string folder = options.Folder.empty() ? "." : options.Folder;
    TFolderManifest manifest = ManifestHead(archive);
    TStoredFolder stored(folder + "/" + std::string(kStoredFolderName), options.Overwrite);
    // Entries go in by plan order, which is the order pack later adds them in.
    for (const TExtractFile& file : plan) manifest.Entries.push_back(EntryOf(archive, reader, file, folder, stored));
    OutputFolder output(folder);
    // Made last, once every entry has been compared and its stored bytes kept, so a failure on the
    // way writes no new manifest. Without Overwrite, a manifest already there makes Create raise.
    OutputFolder::File text = output.Create(std::string(kManifestName), options.Overwrite);
    const std::string bytes = ManifestText(manifest);
    text.Write({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    text.Commit();
    // Listed only after Commit has given the manifest its name. Copies in the stored folder are
    // not part of the answer.
    written.emplace_back(kManifestName);
    if (report.Written) report.Written(std::string(kManifestName));
    return written;
}

}  // namespace vantelm
