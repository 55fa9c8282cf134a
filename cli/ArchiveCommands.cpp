// vantelm create, delete and compact: the archive operations every archive
// tool has, over the library's CreateLike, DeleteFiles and Compact.
#include <sys/stat.h>

#include "archive/kinds/KtLod.h"
#include "archive/kinds/OpenByExtension.h"
#include "cli/Commands.h"
#include "cli/Failure.h"
#include "cli/Text.h"
#include "support/SameFile.h"

namespace vantelm::cli {

namespace {

bool Exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

// An empty archive is read back differently from its model in ways its
// header cannot carry. model: the archive it was made like, or the archive
// itself before its last files were deleted (modelPath empty).
void WarnWhenReadBackDiffers(const TKtQvArchive& model, const std::string& modelPath, const std::string& path,
                             std::ostream& err) {
    const auto created = ForFile(path, [&] { return OpenByExtension(path, TKtVariant::Adder); });
    const std::string modelHas = modelPath.empty() ? "it had" : ShowPath(modelPath) + " has";
    const auto* modelSnd = dynamic_cast<const TKtSndBase*>(&model);
    const auto* newSnd = dynamic_cast<const TKtSndBase*>(created.get());
    if (modelSnd != nullptr && newSnd != nullptr && modelSnd->HasUnpackedSizes != newSnd->HasUnpackedSizes)
        err << "vantelm: warning: " << ShowPath(path) << " reads back with " << (newSnd->HasUnpackedSizes ? 52 : 48)
            << "-byte entries, " << modelHas << " " << (modelSnd->HasUnpackedSizes ? 52 : 48)
            << "-byte ones: an empty SND archive has 48-byte entries only beside a Zqsprite.lod\n";
    const auto* modelVid = dynamic_cast<const TKtVidBase*>(&model);
    const auto* newVid = dynamic_cast<const TKtVidBase*>(created.get());
    if (modelVid != nullptr && newVid != nullptr && modelVid->NoExtensions != newVid->NoExtensions)
        err << "vantelm: warning: the names of " << (modelPath.empty() ? "the deleted files" : ShowPath(modelPath))
            << " have no extensions, but files added to " << ShowPath(path)
            << " keep theirs: an empty VID archive is read as one whose names have them\n";
}

}  // namespace

int RunCreate(const CreateOptions& options, std::ostream&, std::ostream& err) {
    const std::string kind = KindOfPath(options.like);
    if (kind != KindOfPath(options.target))
        throw CommandFailure(options.target,
                             "its extension would open it as " + KindWithArticle(options.target) + " archive, but " +
                                 ShowPath(options.like) + " is " + KindWithArticle(options.like) + " archive",
                             {"give it an extension that chooses " + kind + " (.snd: SND, .vid: VID, any other: LOD)"});
    if (Exists(options.target) && !options.overwrite)
        throw CommandFailure(options.target, "File exists", {"give --overwrite to replace it"});
    if (SameFileOnDisk(options.target, options.like))
        throw CommandFailure(options.target, "is the archive it is to be made like");

    const auto like = OpenArchive(options.like, TKtVariant::Adder);
    ForFile(options.target, [&] {
        const auto created = like->CreateLike(options.target, 0);
        created->Files().Save();  // an empty archive is its header
    });
    if (!options.quiet) WarnWhenReadBackDiffers(*like, options.like, options.target, err);
    return 0;
}

// One line per entry taken out, in table order: "NAME (deleted)".
int RunDelete(const DeleteOptions& options, std::ostream& out, std::ostream& err) {
    const auto archive = OpenArchive(options.archive, TKtVariant::Adder);
    std::vector<std::string> names;
    for (const std::string& typed : options.names) names.push_back(ParseNameArgument(typed));
    const std::vector<std::string> deleted =
        WritingArchive(options.archive, [&] { return archive->Files().DeleteFiles(names); });
    if (!options.quiet) {
        for (const std::string& name : deleted) out << ShowName(name) << " (deleted)\n";
        // An SND table's entry width is read from its first file: with none
        // left, it may come back as the other one.
        if (archive->Count() == 0) WarnWhenReadBackDiffers(*archive, {}, options.archive, err);
    }
    return 0;
}

int RunCompact(const CompactOptions& options, std::ostream&, std::ostream& err) {
    const auto archive = OpenArchive(options.archive, TKtVariant::Adder);
    const std::string before = HumanFileSize(options.archive);
    const std::vector<std::string> leftovers =
        WritingArchive(options.archive, [&] { return archive->Files().Compact(); });
    if (!options.quiet) {
        for (const std::string& leftover : leftovers)
            err << "vantelm: removed " << ShowPath(leftover) << ", left by a compact that was interrupted\n";
        err << "vantelm: " << ShowPath(options.archive) << ": " << before << " before, "
            << HumanFileSize(options.archive) << " now\n";
    }
    return 0;
}

}  // namespace vantelm::cli
