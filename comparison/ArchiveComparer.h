// The comparer's engine: which files of a modified archive are new or differ
// from an original archive, and the mod archive that holds just those.
// It knows no window or terminal: the result list and the run's progress
// (its display and the message loop run meanwhile) are handed in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comparison/ResultList.h"
#include "platform/Exceptions.h"
#include "platform/RunProgress.h"

namespace vantelm {

class TKtQvArchive;

// The first test a listed file failed, in the order they are made.
enum class TListReason : uint8_t {
    NewFile,  // the original has no file of that name
    StoredSize,
    UnpackedSize,
    Content,  // same sizes, different stored bytes
};

// "new", "stored-size", "unpacked-size", "content".
const char* ReasonName(TListReason reason);

// A comparison or export that cannot be carried out as asked.
class ECompareError : public Exception {
public:
    using Exception::Exception;
};

// A file of the original that the modified archive no longer has.
struct TGoneFile {
    int32_t Index;  // in the original
    std::string Name;
};

class TArchiveComparer {
public:
    TArchiveComparer(TResultList& list, TRunProgress& progress);
    TArchiveComparer(const TArchiveComparer&) = delete;
    TArchiveComparer& operator=(const TArchiveComparer&) = delete;

    // Compares when the list is not up to date for these paths, and then,
    // with a non-empty exportPath, writes the listed files to a new archive
    // there, of the modified archive's kind and header, in stored form.
    // The list is up to date when the last comparison ran to its end with the
    // same path texts and the files still have the stamps (FileAgeOf) they had
    // then; an up-to-date Compare does nothing and keeps the user's
    // deletions.
    //
    // While a call runs, both archive files stay open for reading with
    // reading shared only, so nobody writes them meanwhile; each is read
    // through the handle its table was read through. An export reuses the
    // list only while both archives still hold the tables it was made from
    // (the list names files by their index there); otherwise it compares
    // again first, as for a changed stamp.
    //
    // Inside a running call (from the message pump) a Compare does nothing
    // and an export raises ECompareError, and neither touches the remembered
    // paths. An export whose target is either input archive raises
    // ECompareError before anything is opened or written.
    void CompareAndExport(const std::string& originalPath, const std::string& modifiedPath,
                          const std::string& exportPath = {});

    // Why the modified archive's file `value` was listed, for entries the
    // last comparison made (the list's value is the key, so deleting entries
    // does not disturb the others); empty for a file it did not list.
    std::optional<TListReason> ReasonFor(int32_t value) const;
    // The files of the original that the modified archive lacks, in the
    // original's table order, from the last comparison that ran to its end.
    const std::vector<TGoneFile>& GoneFiles() const { return FGone; }

    // The paths the list was made from were edited: the list goes, and the
    // next call compares whatever the paths say. Nothing inside a running call.
    void Forget();

    // A call is under way: handlers running inside it see this.
    bool Running() const { return FRunning; }
    // The list holds the whole result of comparing the remembered paths.
    bool ListComplete() const { return FListComplete; }

    // The path texts and stamps that the last call was made with. Written by
    // every call that is neither nested in another nor refused, before
    // anything is opened.
    std::string LastOriginalPath;
    std::string LastModifiedPath;
    int32_t LastOriginalAge = 0;
    int32_t LastModifiedAge = 0;

private:
    struct TRun;

    // The tables a list was made from, and the files' lengths then.
    struct TComparedTables {
        std::vector<uint8_t> Modified;
        std::vector<uint8_t> Original;
        int64_t ModifiedLength = -1;
        int64_t OriginalLength = -1;
        bool operator==(const TComparedTables&) const = default;
    };
    static TComparedTables TablesOf(const TRun& run);
    // Whether the run's archives are those the list was made from; compared
    // in place, as tables can be large.
    bool SameTablesAs(const TRun& run) const;

    bool TakeFreshness(const std::string& originalPath, const std::string& modifiedPath);
    void ForgetList();
    bool CompareFiles(TRun& run);
    std::optional<TListReason> Difference(TRun& run, int32_t index, const std::string& name);
    void ExportListed(TRun& run);
    std::vector<int32_t> ListedIndexes(const TKtQvArchive& modified) const;

    TResultList& FList;
    TRunProgress& FProgress;
    bool FRunning = false;
    bool FListComplete = false;
    // Ascending by index, as the comparison appends.
    std::vector<std::pair<int32_t, TListReason>> FReasons;
    std::vector<TGoneFile> FGone;
    TComparedTables FComparedFrom;
};

}  // namespace vantelm
