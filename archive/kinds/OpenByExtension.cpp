#include "archive/kinds/OpenByExtension.h"

#include "archive/kinds/LodBase.h"
#include "archive/kinds/SndBase.h"
#include "archive/kinds/VidBase.h"
#include "platform/Paths.h"

namespace vantelm {

std::unique_ptr<TKtQvArchive> OpenByExtension(const std::string& path, TKtVariant variant) {
    const std::string extension = ExtractFileExt(path);
    std::unique_ptr<TKtQvArchive> archive;
    if (SameTextAscii(extension, ".snd"))
        archive = std::make_unique<TKtSndBase>(variant);
    else if (SameTextAscii(extension, ".vid"))
        archive = std::make_unique<TKtVidBase>(variant);
    else
        archive = std::make_unique<TKtLodBase>(variant);
    archive->Load(path);
    return archive;
}

}  // namespace vantelm
