/*
 * Finds the archive that sprite colours come from and reads one palette out of it, with a grey
 * ramp wherever that fails. ArchiveFor settles on a path, which may be empty; ReadSpritePalette
 * looks the palette up there and words a note on the outcome. NotedSpritePalette wraps that call,
 * turns an Exception into a grey ramp with its own note, and adds the note to the caller's list.
 */
#include "viewing/SpritePalette.h"

#include <algorithm>
#include <filesystem>

#include "archive/kinds/ArchiveKinds.h"
#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/OpenByExtension.h"
#include "platform/Exceptions.h"

namespace vantelm {

namespace {

constexpr uint8_t kBitmapsRow = 1;

// Files of the kinds whose bitmaps archives hold the sprites' palettes.
bool MayHoldSpritePalettes(const std::filesystem::path& path) {
    const TKtArchiveFiles* files = ArchiveFilesListing(path.extension().string());
    return files != nullptr && files->SpritePalettes;
}

bool IsBitmapsArchive(const std::string& path) {
    // A file that does not load as an archive is simply not one to offer.
    try {
        return ContextOf(*OpenByExtension(path, TKtVariant::Comparer)).TypeIndex == kBitmapsRow;
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace

std::vector<std::string> BitmapsArchivesBeside(const std::string& archivePath) {
    std::vector<std::string> found;
    std::error_code error;
    // A bare file name has no parent path, so the path is made absolute first. A folder that
    // cannot be opened gives an empty list, as the iterator then starts at its end.
    const std::filesystem::path folder = std::filesystem::absolute(archivePath, error).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // The extension is tested before the file is opened, so files of other kinds in the folder
        // cost no loading.
        if (entry.is_regular_file(error) && MayHoldSpritePalettes(entry.path()) &&
            IsBitmapsArchive(entry.path().string()))
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

TSpritePalette ReadSpritePalette(const std::string& bitmapsPath, int32_t number) {
    // Padded to three digits, but not cut to them: 7 gives "pal007" and 1234 gives "pal1234".
    const std::string name = FormatText("pal%03d", number);
    TSpritePalette palette;
    if (bitmapsPath.empty()) {
        palette.Colours = GreyRamp();
        palette.Note = "No bitmaps archive chosen: " + name + " is shown as a grey ramp";
        return palette;
    }
    const auto archive = OpenToRead(bitmapsPath, TKtVariant::Comparer);
    int32_t index = 0;
    // The bare name wins over the one with ".act" when an archive holds both.
    if (!archive->Files().FindByName(name, index) && !archive->Files().FindByName(name + ".act", index)) {
        palette.Colours = GreyRamp();
        palette.Note =
            name + " is not in " + std::filesystem::path(bitmapsPath).filename().string() + ": shown as a grey ramp";
        return palette;
    }
    const TKtEntryRecord record = TKtEntryReader(*archive).Record(index);
    palette.Colours = DecodePalette(record.Info, record.Bytes);
    palette.Note = name + " from " + std::filesystem::path(bitmapsPath).filename().string();
    return palette;
}

std::string TSpritePaletteChoice::ArchiveFor(const std::string& viewedPath) const {
    if (!FPicked.empty()) return FPicked;
    const std::vector<std::string> beside = BitmapsArchivesBeside(viewedPath);
    // Two or more candidates count as none, since nothing here tells which one belongs to the
    // viewed archive; the empty path then leads to a grey ramp.
    return beside.size() == 1 ? beside.front() : std::string();
}

TKtRgbPalette NotedSpritePalette(const std::string& bitmapsPath, int32_t number, std::vector<std::string>& notes) {
    TSpritePalette palette;
    try {
        palette = ReadSpritePalette(bitmapsPath, number);
    } catch (const Exception& e) {
        // Like a record that does not decode: said in the viewer.
        palette.Colours = GreyRamp();
        palette.Note = FormatText("pal%03d cannot be read (%s): shown as a grey ramp", number, e.Message().c_str());
    }
    // Sprites that share a palette produce the same note, so it is added only if the list lacks
    // it.
    if (std::find(notes.begin(), notes.end(), palette.Note) == notes.end()) notes.push_back(palette.Note);
    return palette.Colours;
}

}  // namespace vantelm
