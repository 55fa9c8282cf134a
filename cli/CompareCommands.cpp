// vantelm compare and vantelm export: the comparer's Compare and Create Mod
// Archive, run from the command line.
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "cli/Commands.h"
#include "cli/Failure.h"
#include "cli/TerminalProgress.h"
#include "cli/Text.h"
#include "comparison/ArchiveComparer.h"
#include "platform/Paths.h"

namespace vantelm::cli {

namespace {

// The list export writes, less the files the user skips: those never
// enter it, so a comparison run again (the archive changed meanwhile)
// leaves them out too.
class SkippingEntries : public TResultEntries {
public:
    explicit SkippingEntries(std::vector<std::string> skipped)
        : FSkipped(std::move(skipped)), FMatched(FSkipped.size(), false) {}

    void Append(const std::string& text, int32_t value) override {
        bool skip = false;
        for (size_t k = 0; k < FSkipped.size(); ++k) {
            if (SameTextAscii(text, FSkipped[k])) {
                FMatched[k] = true;
                skip = true;
            }
        }
        if (!skip) TResultEntries::Append(text, value);
    }
    // The skipped names that no new or changed file bore.
    std::vector<std::string> Unmatched() const {
        std::vector<std::string> names;
        for (size_t k = 0; k < FSkipped.size(); ++k)
            if (!FMatched[k]) names.push_back(FSkipped[k]);
        return names;
    }

private:
    std::vector<std::string> FSkipped;
    std::vector<bool> FMatched;
};

// The comparer with what it runs on here: a list in memory, the terminal's
// progress bar and no message loop to pump.
struct ComparerSession {
    ComparerSession(std::ostream& err, bool quiet, std::vector<std::string> skipped = {})
        : list(std::move(skipped)), progress(err, STDERR_FILENO, quiet), comparer(list, progress, pump) {}
    SkippingEntries list;
    TerminalProgress progress;
    TNoMessages pump;
    TArchiveComparer comparer;
};

// Opens both archives first, so that a failure names the file it concerns.
void CheckInputs(const std::string& originalPath, const std::string& modifiedPath, bool quiet, std::ostream& err) {
    OpenArchive(originalPath, TKtVariant::Comparer);
    OpenArchive(modifiedPath, TKtVariant::Comparer);
    if (!quiet && std::string_view(KindOfPath(originalPath)) != KindOfPath(modifiedPath))
        err << "vantelm: warning: " << ShowPath(originalPath) << " is read as " << KindWithArticle(originalPath)
            << " archive and " << ShowPath(modifiedPath) << " as " << KindWithArticle(modifiedPath)
            << " archive; files of different kinds of archive compare as different\n";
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

void PrintJson(const ComparerSession& session, std::ostream& out) {
    nlohmann::json files = nlohmann::json::array();
    for (const auto& entry : session.list.Entries()) {
        const auto reason = session.comparer.ReasonFor(entry.Value);
        files.push_back(
            {{"index", entry.Value}, {"name", BytesToUtf8(entry.Text)}, {"reason", reason ? ReasonName(*reason) : ""}});
    }
    nlohmann::json deleted = nlohmann::json::array();
    for (const TGoneFile& file : session.comparer.GoneFiles())
        deleted.push_back({{"index", file.Index}, {"name", BytesToUtf8(file.Name)}});
    out << nlohmann::json{{"files", std::move(files)}, {"deleted", std::move(deleted)}}.dump(2) << '\n';
}

void PrintMarked(const ComparerSession& session, std::ostream& out) {
    for (const auto& entry : session.list.Entries()) {
        const auto reason = session.comparer.ReasonFor(entry.Value);
        if (!reason || *reason == TListReason::NewFile)
            out << "A " << ShowName(entry.Text) << '\n';
        else
            out << "M " << ShowName(entry.Text) << " (" << ReasonText(*reason) << ")\n";
    }
    for (const TGoneFile& file : session.comparer.GoneFiles()) out << "D " << ShowName(file.Name) << '\n';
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
    CheckInputs(options.original, options.modified, options.quiet, err);
    ComparerSession session(err, options.quiet);
    session.progress.SetCaption("comparing", "files");
    session.comparer.CompareAndExport(options.original, options.modified);

    if (options.json) {
        PrintJson(session, out);
    } else if (options.namesOnly && !options.quiet) {
        for (const auto& entry : session.list.Entries()) out << ShowName(entry.Text) << '\n';
    } else if (!options.quiet) {
        PrintMarked(session, out);
    }  // quiet: the exit status tells
    return session.list.Count() == 0 ? 0 : 1;
}

int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    CheckInputs(options.original, options.modified, options.quiet, err);
    std::vector<std::string> skipped;
    for (const std::string& typed : options.skip) skipped.push_back(ParseNameArgument(typed));
    ComparerSession session(err, options.quiet, std::move(skipped));
    SkippingEntries& list = session.list;
    TArchiveComparer& comparer = session.comparer;

    // Compare, with the skipped files left out of the list as the user would
    // delete them, then Create Mod Archive: the list is still fresh, so it
    // is reused as left.
    session.progress.SetCaption("comparing", "files");
    comparer.CompareAndExport(options.original, options.modified);
    if (!options.quiet)
        for (const std::string& name : list.Unmatched())
            err << "vantelm: warning: --skip " << ShowName(name) << " matches no new or changed file\n";
    session.progress.SetCaption("writing", "files");
    Exporting(options.target, [&] { comparer.CompareAndExport(options.original, options.modified, options.target); });

    if (list.Count() == 0) {
        if (!options.quiet) err << "vantelm: no new or changed file is left to export; nothing was written\n";
        return 0;
    }
    for (const auto& entry : list.Entries()) out << ShowName(entry.Text) << '\n';
    if (!options.quiet)
        err << "vantelm: " << FileCount(list.Count()) << ", " << HumanFileSize(options.target) << " written to "
            << ShowPath(options.target) << '\n';
    return 0;
}

}  // namespace vantelm::cli
