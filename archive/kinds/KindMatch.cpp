/*
 * Compares two archives by family, table widths and version row to decide whether stored entries
 * of one can go into the other unchanged. The check runs from the coarsest difference to the
 * finest, and the first mismatch raises an exception. Its message describes both archives in words
 * built from their family and, for LOD archives, their header texts.
 */
#include "archive/kinds/KindMatch.h"

#include "archive/common/NameEscapes.h"
#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/LodBase.h"
#include "archive/kinds/LodRows.h"

namespace vantelm {

std::string KindDescription(const TKtQvArchive& archive) {
    const TKtEntryContext context = ContextOf(archive);
    switch (context.Family) {
        case TKtArchiveFamily::Snd: return "an SND archive";
        case TKtArchiveFamily::Vid: return "a VID archive";
        case TKtArchiveFamily::Lod: break;
    }
    const auto* lod = dynamic_cast<const TKtLodBase*>(&archive);
    // The null test must come first, since TypeIndex is read through the cast's result.
    if (lod == nullptr || lod->TypeIndex == 0) return "a LOD archive (old style)";
    // As its header has them: an archive of a version no row holds is read as a row's type.
    std::string text =
        "a LOD archive, version " + ShowName(lod->VersionText()) + ", directory " + ShowName(lod->DirNameText());
    if (lod->RowChoice != TKtLodRowChoice::Matched) text += " (read as " + RowText(lod->TypeIndex) + ")";
    return text;
}

bool SameKind(const TKtQvArchive& a, const TKtQvArchive& b) {
    const TKtEntryContext contextA = ContextOf(a), contextB = ContextOf(b);
    return contextA.Family == contextB.Family && contextA.TypeIndex == contextB.TypeIndex;
}

void CheckEntriesFit(const TKtQvArchive& source, const TKtQvArchive& target, bool anyRow) {
    const std::string both = source.Files().ReadPath() + " is " + KindDescription(source) + " and " +
                             target.Files().ReadPath() + " " + KindDescription(target);
    if (ContextOf(source).Family != ContextOf(target).Family)
        throw EKtLodException(both + ": only archives of one kind merge");
    // Both widths must agree: equal entry sizes with different name widths still raise.
    const TKtQvTableLayout& from = source.Files().Layout();
    const TKtQvTableLayout& to = target.Files().Layout();
    if (from.NameWidth != to.NameWidth || from.EntrySize != to.EntrySize)
        throw EKtLodException(both + ": their tables hold names of " + std::to_string(from.NameWidth) + " and " +
                              std::to_string(to.NameWidth) + " bytes in entries of " + std::to_string(from.EntrySize) +
                              " and " + std::to_string(to.EntrySize) + " bytes");
    // Reached only when family and widths agree, so anyRow waives the row difference alone. A
    // caller can catch EKtOtherDirectory apart from the mismatches above, but a handler for its
    // base EKtLodException must come after it.
    if (!anyRow && !SameKind(source, target)) throw EKtOtherDirectory(both);
}

}  // namespace vantelm
