// vantelm compare and vantelm export: the comparer's Compare and Create Mod
// Archive, run from the command line.
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "cli/Commands.h"
#include "cli/Failure.h"
#include "cli/TerminalProgress.h"
#include "cli/Text.h"
#include "comparison/ArchiveComparer.h"
#include "comparison/GoneFiles.h"
#include "platform/Paths.h"

namespace vantelm::cli {

namespace {

// The comparer with what it runs on here: a list in memory, the terminal's
// progress bar and no message loop to pump.
struct ComparerSession {
    ComparerSession(std::ostream& err, bool quiet)
        : progress(err, STDERR_FILENO, quiet), comparer(list, progress, pump) {}
    TResultEntries list;
    TerminalProgress progress;
    TNoMessages pump;
    TArchiveComparer comparer;
};

struct GoneFile {
    int32_t index;
    std::string name;
};

// Opens both archives first, so that a failure names the file it concerns,
// and learns what the comparer does not tell: the files that are gone.
std::vector<GoneFile> CheckInputs(const std::string& originalPath, const std::string& modifiedPath, bool quiet,
                                  std::ostream& err) {
    const auto original = OpenArchive(originalPath, TKtVariant::Comparer);
    const auto modified = OpenArchive(modifiedPath, TKtVariant::Comparer);
    if (!quiet && std::string_view(KindOfPath(originalPath)) != KindOfPath(modifiedPath))
        err << "vantelm: warning: " << ShowPath(originalPath) << " is read as " << KindWithArticle(originalPath)
            << " archive and " << ShowPath(modifiedPath) << " as " << KindWithArticle(modifiedPath)
            << " archive; files of different kinds of archive compare as different\n";
    std::vector<GoneFile> gone;
    for (const int32_t index : FilesGoneFrom(*original, *modified)) gone.push_back({index, original->GetName(index)});
    return gone;
}

std::string ReasonText(TListReason reason) {
    switch (reason) {
        case TListReason::NewFile: return "new";
        case TListReason::StoredSize: return "stored size";
        case TListReason::UnpackedSize: return "unpacked size";
        case TListReason::Content: return "content";
    }
    return {};
}

void PrintJson(const ComparerSession& session, const std::vector<GoneFile>& gone, std::ostream& out) {
    nlohmann::json files = nlohmann::json::array();
    for (const auto& entry : session.list.Entries()) {
        const auto reason = session.comparer.ReasonFor(entry.Value);
        files.push_back({{"index", entry.Value},
                         {"name", BytesToUtf8(entry.Text)},
                         {"reason", reason ? ReasonName(*reason) : ""}});
    }
    nlohmann::json deleted = nlohmann::json::array();
    for (const GoneFile& file : gone) deleted.push_back({{"index", file.index}, {"name", BytesToUtf8(file.name)}});
    out << nlohmann::json{{"files", std::move(files)}, {"deleted", std::move(deleted)}}.dump(2) << '\n';
}

void PrintMarked(const ComparerSession& session, const std::vector<GoneFile>& gone, std::ostream& out) {
    for (const auto& entry : session.list.Entries()) {
        const auto reason = session.comparer.ReasonFor(entry.Value);
        if (!reason || *reason == TListReason::NewFile)
            out << "A " << ShowName(entry.Text) << '\n';
        else
            out << "M " << ShowName(entry.Text) << " (" << ReasonText(*reason) << ")\n";
    }
    for (const GoneFile& file : gone) out << "D " << ShowName(file.name) << '\n';
}

// Failures of the export's own writing concern the target.
template <typename Work>
void Exporting(const std::string& target, Work work) {
    try {
        work();
    } catch (const ECompareError& failure) {
        throw AboutFile(target, failure);
    } catch (const EOSError& failure) {
        throw AboutFile(target, failure);
    } catch (const EStreamError& failure) {
        throw AboutFile(target, failure);
    }
}

}  // namespace

int RunCompare(const CompareOptions& options, std::ostream& out, std::ostream& err) {
    const std::vector<GoneFile> gone = CheckInputs(options.original, options.modified, options.quiet, err);
    ComparerSession session(err, options.quiet);
    session.progress.SetCaption("comparing", "files");
    session.comparer.CompareAndExport(options.original, options.modified);

    if (options.json) {
        PrintJson(session, gone, out);
    } else if (options.namesOnly && !options.quiet) {
        for (const auto& entry : session.list.Entries()) out << ShowName(entry.Text) << '\n';
    } else if (!options.quiet) {
        PrintMarked(session, gone, out);
    }  // quiet: the exit status tells
    return session.list.Count() == 0 ? 0 : 1;
}

int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    CheckInputs(options.original, options.modified, options.quiet, err);
    ComparerSession session(err, options.quiet);
    TResultEntries& list = session.list;
    TArchiveComparer& comparer = session.comparer;

    // Compare, trim the list as the user would with the Delete key, then
    // Create Mod Archive: the list is still fresh, so it is reused as left.
    session.progress.SetCaption("comparing", "files");
    comparer.CompareAndExport(options.original, options.modified);
    for (const std::string& typed : options.skip) {
        const std::string name = ParseNameArgument(typed);
        bool matched = false;
        for (int32_t position = list.Count() - 1; position >= 0; --position) {
            if (SameTextAscii(list.Text(position), name)) {
                list.Delete(position);
                matched = true;
            }
        }
        if (!matched && !options.quiet)
            err << "vantelm: warning: --skip " << ShowName(name) << " matches no new or changed file\n";
    }
    session.progress.SetCaption("writing", "files");
    Exporting(options.target, [&] { comparer.CompareAndExport(options.original, options.modified, options.target); });

    if (list.Count() == 0) {
        if (!options.quiet) err << "vantelm: no new or changed file is left to export; nothing was written\n";
        return 0;
    }
    for (const auto& entry : list.Entries()) out << ShowName(entry.Text) << '\n';
    if (!options.quiet)
        err << "vantelm: " << FileCount(list.Count()) << ", " << HumanFileSize(options.target)
            << " written to " << ShowPath(options.target) << '\n';
    return 0;
}

}  // namespace vantelm::cli
