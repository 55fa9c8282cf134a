/*
 * Picks the archive class from a path's extension, creates it and loads it. Both opening functions
 * share KindFor and differ only in whether the file stays open afterwards; a failing Load destroys
 * the new object as its exception passes.
 */
#include "archive/kinds/OpenByExtension.h"

#include "archive/kinds/ArchiveKinds.h"
#include "archive/kinds/LodBase.h"
#include "archive/kinds/SndBase.h"
#include "archive/kinds/VidBase.h"

namespace vantelm {

namespace {

std::unique_ptr<TKtQvArchive> KindFor(const std::string& path, TKtVariant variant) {
    return NewArchiveOf(ArchiveFilesOf(path).Kind, variant);
}

}  // namespace

std::unique_ptr<TKtQvArchive> NewArchiveOf(TKtArchiveFamily family, TKtVariant variant) {
    switch (family) {
        case TKtArchiveFamily::Snd: return std::make_unique<TKtSndBase>(variant);
        case TKtArchiveFamily::Vid: return std::make_unique<TKtVidBase>(variant);
        case TKtArchiveFamily::Lod: break;
    }
    // Outside the switch, so that each path returns an archive and LOD is the fallback.
    return std::make_unique<TKtLodBase>(variant);
}

std::unique_ptr<TKtQvArchive> OpenByExtension(const std::string& path, TKtVariant variant) {
    std::unique_ptr<TKtQvArchive> archive = KindFor(path, variant);
    archive->Load(path);
    return archive;
}

std::unique_ptr<TKtQvArchive> OpenToRead(const std::string& path, TKtVariant variant) {
    std::unique_ptr<TKtQvArchive> archive = KindFor(path, variant);
    // Must come before Load, so that the handle that reads the table is the one kept.
    archive->Files().KeepReadHandle();
    archive->Load(path);
    return archive;
}

}  // namespace vantelm
