/*
 * Picks an archive class from a path's extension and returns an archive that has already loaded
 * that path. Both entry points share the one choice and differ only in asking for the read handle
 * to be kept.
 */
#include "deltascan/OpenByExtension.h"

#include "archive/kinds/LodBase.h"
#include "archive/kinds/SndBase.h"
#include "archive/kinds/VidBase.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

std::unique_ptr<TKtQvArchive> KindFor(const std::string& path, TKtVariant variant) {
    const std::string extension = ExtractFileExt(path);
    if (SameTextAscii(extension, ".snd")) return std::make_unique<TKtSndBase>(variant);
    if (SameTextAscii(extension, ".vid")) return std::make_unique<TKtVidBase>(variant);
    // Any other extension, or none, ends here rather than being refused.
    return std::make_unique<TKtLodBase>(variant);
}

}  // namespace

std::unique_ptr<TKtQvArchive> OpenByExtension(const std::string& path, TKtVariant variant) {
    std::unique_ptr<TKtQvArchive> archive = KindFor(path, variant);
    archive->Load(path);
    return archive;
}

std::unique_ptr<TKtQvArchive> OpenToRead(const std::string& path, TKtVariant variant) {
    std::unique_ptr<TKtQvArchive> archive = KindFor(path, variant);
    // Asked for before Load, so the request is already in place while the archive loads.
    archive->Files().KeepReadHandle();
    archive->Load(path);
    return archive;
}

}  // namespace vantelm
