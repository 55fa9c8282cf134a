// vantelm compact: an archive rewritten without the bytes no file uses, over
// the library's Compact.
#include "archive/kinds/KtLod.h"
#include "cli/Command.h"
#include "cli/Failure.h"
#include "cli/Text.h"

namespace vantelm::cli {

namespace {

struct CompactOptions {
    std::string archive;
    bool quiet = false;
};

constexpr const char* kCompactHelp =
    "The table, the header and every file's stored bytes stay as they are; only the files' addresses change. "
    "The new archive is written beside the old one and takes its place only when complete, so a failure "
    "leaves ARCHIVE untouched. A symbolic link is followed and stays a link. Meanwhile the new archive is "
    "ARCHIVE.vantelm-compact-XXXXXX; SIGINT, SIGTERM and SIGHUP remove it, and the next compact removes one "
    "that a kill left.";

// The return value is 0 whenever this returns at all; failures to open or write leave as
// exceptions. Standard output stays empty, since both kinds of note go to err.
int RunCompact(const CompactOptions& options, std::ostream&, std::ostream& err) {
    const auto archive = OpenArchive(options.archive, TKtVariant::Adder);
    // Taken before the rewrite, because the same path names the compacted archive afterwards and
    // the old size could no longer be read.
    const std::string before = HumanFileSize(options.archive);
    // Compact hands back the paths of the leftovers it removed, which are reported below only once
    // the whole rewrite has succeeded.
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

}  // namespace

Command CompactCommand() {
    // Add takes options->archive before the command line is parsed, so the options must outlive
    // this function; they are shared with Runs for that reason.
    auto options = std::make_shared<CompactOptions>();
    Command command{"compact",
                    "Rewrite an archive without the bytes no file uses (left by replacing and deleting files).",
                    kCompactHelp};
    command.Add("ARCHIVE", options->archive, "The archive").Required();
    command.run = Runs(options, RunCompact);
    return command;
}

}  // namespace vantelm::cli
