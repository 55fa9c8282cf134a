/*
 * Answers questions about archive extensions, filters and kinds by walking kArchiveFiles, and
 * keeps no state of its own. The filter texts and the filter indexes have to agree: index 1 is all
 * rows together and row r, counted from 0, is index r + 2. Both come from the table's order, so a
 * change of the rows reaches both at once.
 */
#include "archive/kinds/ArchiveKinds.h"

#include <algorithm>

#include "platform/Paths.h"

namespace vantelm {

namespace {

// "*.qv6;*.qv7;*.kyr"
std::string PatternsOf(const TKtArchiveFiles& files) {
    std::string patterns;
    for (const std::string_view extension : files.Extensions) {
        if (!patterns.empty()) patterns += ';';
        patterns += '*';
        patterns += extension;
    }
    return patterns;
}

// The patterns stand twice, once to be read and once to be matched: "Sound Archives
// (*.snd)|*.snd".
std::string Pair(std::string_view description, const std::string& patterns) {
    return std::string(description) + " (" + patterns + ")|" + patterns;
}

}  // namespace

// The first row that lists the extension wins. The answer points into the constant table itself,
// so it stays valid, and FilterIndexOfExtension can work out the row from it.
const TKtArchiveFiles* ArchiveFilesListing(std::string_view extension) {
    for (const TKtArchiveFiles& files : kArchiveFiles) {
        if (std::any_of(files.Extensions.begin(), files.Extensions.end(),
                        [&](std::string_view listed) { return SameTextAscii(listed, extension); }))
            return &files;
    }
    return nullptr;
}

const TKtArchiveFiles& ArchiveFilesOf(std::string_view path) {
    const TKtArchiveFiles* files = ArchiveFilesListing(ExtractFileExt(path));
    return files != nullptr ? *files : kOtherFiles;
}

std::string ArchiveFilter() {
    std::string all;
    for (const TKtArchiveFiles& files : kArchiveFiles) all += (all.empty() ? "" : ";") + PatternsOf(files);
    std::string filter = Pair("All supported files", all);
    for (const TKtArchiveFiles& files : kArchiveFiles) filter += '|' + Pair(files.Description, PatternsOf(files));
    return filter;
}

// All files go last, so that the rows keep the indexes they have in ArchiveFilter.
std::string ArchiveOpenFilter() { return ArchiveFilter() + '|' + Pair("All files", "*"); }

bool StartsLikeLodArchive(std::span<const uint8_t> firstBytes) {
    // The size is compared first: std::equal would read past the end of a shorter span.
    return firstBytes.size() >= kLodMagic.size() && std::equal(kLodMagic.begin(), kLodMagic.end(), firstBytes.begin());
}

int32_t FilterIndexOfExtension(std::string_view extension) {
    const TKtArchiveFiles* files = ArchiveFilesListing(extension);
    // ".vid" is in row 2, which gives index 4.
    return files == nullptr ? 0 : static_cast<int32_t>(files - kArchiveFiles.data()) + 2;
}

std::string_view DefaultExtOfFilter(int32_t filterIndex) {
    // Index 5 is row 3, ".kyr". Indexes 0 and 1 give negative rows, and the all-files filter gives
    // 4, one past the last row; these take the fallback.
    const int32_t row = filterIndex - 2;
    if (row < 0 || row >= static_cast<int32_t>(kArchiveFiles.size())) return kOtherFiles.DefaultExt;
    return kArchiveFiles[static_cast<size_t>(row)].DefaultExt;
}

std::string KindChoiceText() {
    std::string text;
    for (const TKtArchiveFiles& files : kArchiveFiles) {
        // Rows of the fallback's kind, savegames among them, are covered by "any other" at the
        // end.
        if (files.Kind == kOtherFiles.Kind) continue;
        for (const std::string_view extension : files.Extensions)
            text += std::string(extension) + ": " + std::string(files.KindName) + ", ";
    }
    return text + "any other: " + std::string(kOtherFiles.KindName);
}

std::string AllExtensions(std::string_view separator) {
    std::string text;
    for (const TKtArchiveFiles& files : kArchiveFiles) {
        for (const std::string_view extension : files.Extensions) {
            if (!text.empty()) text += separator;
            text += extension;
        }
    }
    return text;
}

}  // namespace vantelm
