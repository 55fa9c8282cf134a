#include "archive/kinds/OpenByExtension.h"

#include "archive/kinds/ArchiveKinds.h"
#include "archive/kinds/LodBase.h"
#include "archive/kinds/SndBase.h"
#include "archive/kinds/VidBase.h"

namespace vantelm {

std::unique_ptr<TKtQvArchive> OpenByExtension(const std::string& path, TKtVariant variant) {
    std::unique_ptr<TKtQvArchive> archive;
    switch (ArchiveFilesOf(path).Kind) {
        case TKtArchiveFamily::Snd: archive = std::make_unique<TKtSndBase>(variant); break;
        case TKtArchiveFamily::Vid: archive = std::make_unique<TKtVidBase>(variant); break;
        case TKtArchiveFamily::Lod: archive = std::make_unique<TKtLodBase>(variant); break;
    }
    archive->Load(path);
    return archive;
}

}  // namespace vantelm
