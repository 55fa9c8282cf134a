// The archive kinds and the files that hold them, told once. Choosing the
// kind of a path (OpenByExtension), the dialogs' filters and default
// extensions, the save dialog's choice, the command line's hints and the
// archives offered for sprite palettes are all read from this table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "archive/records/RecordKind.h"

namespace vantelm {

// One filter of the archive dialogs: the files of one kind that go together.
struct TKtArchiveFiles {
    TKtArchiveFamily Kind;                         // what a file of these extensions opens as
    std::string_view KindName;                     // "LOD", "SND", "VID" (literals: zero-terminated)
    std::string_view Article;                      // "a LOD", "an SND"
    std::string_view Description;                  // the filter's name in the dialogs
    std::span<const std::string_view> Extensions;  // lower case, with the dot
    std::string_view DefaultExt;                   // the open dialog's, when this filter is picked
    bool SpritePalettes;                           // bitmaps archives of these extensions colour sprites
};

namespace archive_kinds_detail {
inline constexpr std::array<std::string_view, 1> kLod = {".lod"};
inline constexpr std::array<std::string_view, 1> kSnd = {".snd"};
inline constexpr std::array<std::string_view, 1> kVid = {".vid"};
inline constexpr std::array<std::string_view, 3> kSavegames = {".qv6", ".qv7", ".kyr"};
}  // namespace archive_kinds_detail

// In the dialogs' filter order: filter index 2 is the first row (index 1
// is all of them together).
inline constexpr std::array<TKtArchiveFiles, 4> kArchiveFiles = {{
    {TKtArchiveFamily::Lod, "LOD", "a", "Lod Archives", archive_kinds_detail::kLod, ".lod", true},
    {TKtArchiveFamily::Snd, "SND", "an", "Sound Archives", archive_kinds_detail::kSnd, ".snd", false},
    {TKtArchiveFamily::Vid, "VID", "a", "Video Archives", archive_kinds_detail::kVid, ".vid", false},
    {TKtArchiveFamily::Lod, "LOD", "a", "Savegames", archive_kinds_detail::kSavegames, ".kyr", false},
}};

// A path whose extension no row lists is opened as this row's kind.
inline constexpr const TKtArchiveFiles& kOtherFiles = kArchiveFiles[0];

// The row listing the path's extension (ASCII letters in either case);
// kOtherFiles for any other extension.
const TKtArchiveFiles& ArchiveFilesOf(std::string_view path);
// The row listing the extension, or none.
const TKtArchiveFiles* ArchiveFilesListing(std::string_view extension);

// The dialogs' filter list, description and pattern pairs separated by "|":
// all supported files first, then one pair a row.
std::string ArchiveFilter();
// The open dialogs' list: ArchiveFilter, then all files, so that an archive
// under any name can be picked.
std::string ArchiveOpenFilter();

// The first bytes of LOD archives as the games write them. A savegame whose
// extension no row lists is still found by them (the open dialogs' "All
// supported files", the MIME type's magic).
inline constexpr std::string_view kLodMagic{"LOD\0", 4};
bool StartsLikeLodArchive(std::span<const uint8_t> firstBytes);
// The filter index of the row listing the extension; 0 for none. The
// open dialogs' all-files filter comes after the rows.
int32_t FilterIndexOfExtension(std::string_view extension);
// The default extension of a filter index; kOtherFiles' for 0, 1 and
// indices past the rows.
std::string_view DefaultExtOfFilter(int32_t filterIndex);

// ".snd: SND, .vid: VID, any other: LOD": how extensions choose the kind.
std::string KindChoiceText();
// The extensions of every row, in table order, joined by separator.
std::string AllExtensions(std::string_view separator);

}  // namespace vantelm
