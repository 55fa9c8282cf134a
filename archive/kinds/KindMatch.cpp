#include "archive/kinds/KindMatch.h"

#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/LodTypes.h"

namespace vantelm {

std::string KindDescription(const TKtQvArchive& archive) {
    const TKtEntryContext context = ContextOf(archive);
    switch (context.Family) {
        case TKtArchiveFamily::Snd: return "an SND archive";
        case TKtArchiveFamily::Vid: return "a VID archive";
        case TKtArchiveFamily::Lod: break;
    }
    if (context.TypeIndex == 0 || context.TypeIndex >= LodTypes.size()) return "a LOD archive (old style)";
    const TLodType& row = LodTypes[context.TypeIndex];
    return "a LOD archive, version " + std::string(row.Version) + ", directory " + std::string(row.DirName);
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
    const TKtQvTableLayout& from = source.Files().Layout();
    const TKtQvTableLayout& to = target.Files().Layout();
    if (from.NameWidth != to.NameWidth || from.EntrySize != to.EntrySize)
        throw EKtLodException(both + ": their tables hold names of " + std::to_string(from.NameWidth) + " and " +
                              std::to_string(to.NameWidth) + " bytes in entries of " + std::to_string(from.EntrySize) +
                              " and " + std::to_string(to.EntrySize) + " bytes");
    if (!anyRow && !SameKind(source, target)) throw EKtOtherDirectory(both);
}

}  // namespace vantelm
