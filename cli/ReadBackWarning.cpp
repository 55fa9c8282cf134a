/*
 * Opens an empty archive again from disk and compares what it is read as with the model it was
 * made like. Both are cast to the SND, VID and LOD base types in turn, and a property is compared
 * only when both casts succeed, so a model of another family is passed over. A difference becomes
 * a line on err and nothing is changed. The file at path must be completely written before the
 * call.
 */
#include "cli/ReadBackWarning.h"

#include "archive/kinds/KtLod.h"
#include "archive/kinds/LodRows.h"
#include "archive/kinds/OpenByExtension.h"
#include "cli/Failure.h"
#include "cli/Text.h"

namespace vantelm::cli {

void WarnWhenReadBackDiffers(const TKtQvArchive& model, const std::string& modelPath, const std::string& path,
                             std::ostream& err) {
    const auto created = ForFile(path, [&] { return OpenByExtension(path, TKtVariant::Adder); });
    // With no modelPath the model is the same archive before its deletions, hence the past tense:
    // "reads back with 48-byte entries, it had 52-byte ones".
    const std::string modelHas = modelPath.empty() ? "it had" : ShowPath(modelPath) + " has";
    const auto* modelSnd = dynamic_cast<const TKtSndBase*>(&model);
    const auto* newSnd = dynamic_cast<const TKtSndBase*>(created.get());
    if (modelSnd != nullptr && newSnd != nullptr && modelSnd->HasUnpackedSizes != newSnd->HasUnpackedSizes)
        err << "vantelm: warning: " << ShowPath(path) << " reads back with " << (newSnd->HasUnpackedSizes ? 52 : 48)
            << "-byte entries, " << modelHas << " " << (modelSnd->HasUnpackedSizes ? 52 : 48)
            << "-byte ones: an empty SND archive has 48-byte entries only beside a Zqsprite.lod\n";
    const auto* modelVid = dynamic_cast<const TKtVidBase*>(&model);
    const auto* newVid = dynamic_cast<const TKtVidBase*>(created.get());
    // An empty modelPath leaves no second archive to name, so the text speaks of the deleted files
    // instead.
    if (modelVid != nullptr && newVid != nullptr && modelVid->NoExtensions != newVid->NoExtensions)
        err << "vantelm: warning: the names of " << (modelPath.empty() ? "the deleted files" : ShowPath(modelPath))
            << " have no extensions, but files added to " << ShowPath(path)
            << " keep theirs: an empty VID archive is read as one whose names have them\n";
    const auto* modelLod = dynamic_cast<const TKtLodBase*>(&model);
    const auto* newLod = dynamic_cast<const TKtLodBase*>(created.get());
    // TypeIndex is compared rather than the version text, because one version can stand for two
    // types.
    if (modelLod != nullptr && newLod != nullptr && modelLod->TypeIndex != newLod->TypeIndex)
        err << "vantelm: warning: " << ShowPath(path) << " reads back as " << RowText(newLod->TypeIndex) << ", "
            << modelHas << " " << RowText(modelLod->TypeIndex) << ": its version " << ShowName(newLod->VersionText())
            << " is not in the version table, and an empty archive holds no map record to tell its directory's two "
               "types apart\n";
}

}  // namespace vantelm::cli
