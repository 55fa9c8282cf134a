// vantelm create: an empty archive of another's kind and header, over the
// library's CreateLike.
#include <sys/stat.h>

#include "archive/kinds/KtLod.h"
#include "cli/Command.h"
#include "cli/Failure.h"
#include "cli/ReadBackWarning.h"
#include "cli/Text.h"
#include "support/SameFile.h"

namespace vantelm::cli {

namespace {

struct CreateOptions {
    std::string target;
    std::string like;
    bool overwrite = false;
    bool quiet = false;
};

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
// Any failure of lstat, such as a directory that may not be searched, also reads as not existing.
bool Exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

int RunCreate(const CreateOptions& options, std::ostream&, std::ostream& err) {
    const std::string kind = KindOfPath(options.like);
    // The kind follows from the path, so a header of one kind under another kind's extension would
    // later be opened wrongly: new.snd made like a LOD archive is refused. All the refusals come
    // before CreateLike, so they leave an existing target as it was.
    if (kind != KindOfPath(options.target))
        throw CommandFailure(options.target,
                             "its extension would open it as " + KindWithArticle(options.target) + " archive, but " +
                                 ShowPath(options.like) + " is " + KindWithArticle(options.like) + " archive",
                             {"give it an extension that chooses " + kind + " (.snd: SND, .vid: VID, any other: LOD)"});
    if (Exists(options.target) && !options.overwrite)
        throw CommandFailure(options.target, "File exists", {"give --overwrite to replace it"});
    // Matters mainly with --overwrite, as an existing target is refused above without it. It
    // compares the files on disk, so another spelling of the same path is caught too.
    if (SameFileOnDisk(options.target, options.like))
        throw CommandFailure(options.target, "is the archive it is to be made like");

    const auto like = OpenArchive(options.like, TKtVariant::Adder);
    ForFile(options.target, [&] {
        const auto created = like->CreateLike(options.target, 0);
        created->Files().Save();  // an empty archive is its header
    });
    // Quiet skips the check itself, not just its message. A difference is only warned about and
    // does not change the exit status.
    if (!options.quiet) WarnWhenReadBackDiffers(*like, options.like, options.target, err);
    return 0;
}

}  // namespace

Command CreateCommand() {
    auto options = std::make_shared<CreateOptions>();
    Command command{"create", "Make an empty archive NEW of the kind and header of ARCHIVE."};
    command.Add("NEW", options->target, "The archive to make; its extension must choose ARCHIVE's kind").Required();
    command.Add("--like", options->like, "The archive whose kind and header NEW gets").TypeName("ARCHIVE").Required();
    command.Add("--overwrite", options->overwrite, "Replace NEW when it exists");
    command.run = Runs(options, RunCreate);
    return command;
}

}  // namespace vantelm::cli
