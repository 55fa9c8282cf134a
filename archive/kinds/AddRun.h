// The add of several items into one archive, as every program runs it: the
// archive opened once and held for writing from the first item to the last,
// the items prepared ahead on every core (converted, packed) and stored in
// their order, each reported once it is written; the first failure in that
// order stops the run, and the items before it stay added.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/kinds/KeepingAdd.h"
#include "archive/kinds/KtArchive.h"
#include "archive/kinds/ReadyAdd.h"

namespace vantelm {

// Told about each item of a run; whoever runs the add shows it its own way.
class TKtAddReport {
public:
    virtual ~TKtAddReport() = default;
    // Before item (a file's path, or what names another source) at position is read.
    virtual void ItemStarting(const std::string& item, size_t position) {
        (void)item;
        (void)position;
    }
    // After it was stored, or left as it was (result.Outcome tells which).
    virtual void ItemDone(const std::string& item, size_t position, const TKtAddResult& result) = 0;
};

// A report that only counts the outcomes.
class TKtAddTally : public TKtAddReport {
public:
    void ItemDone(const std::string&, size_t, const TKtAddResult& result) override;

    int Added = 0;
    int Replaced = 0;
    int Unchanged = 0;  // items whose record the archive holds already
};

struct TKtAddRequest {
    std::string ArchivePath{};
    std::vector<std::string> Files{};  // added under their file-name parts, in this order
    int32_t PaletteIndex = 0;          // for sprites
    // Leave an entry that holds the same content as it is (KeepingAdd.h).
    // Off: the adder's own rule, every file stored whatever the entry holds.
    bool KeepUnchanged = true;
    TKtAddRules Rules{};  // while keeping unchanged records
    // Told the steps of each long add when set; not owned.
    TRunProgress* Progress = nullptr;
};

// Adds the request's files to its archive, each converted as the kind
// converts it. Failures are explained (AddFileExplained): they name the
// file or the archive, and where the run stopped.
void AddFiles(const TKtAddRequest& request, TKtAddReport& report);
// The same into archive, opened already from request.ArchivePath.
void AddFiles(TKtQvArchive& archive, const TKtAddRequest& request, TKtAddReport& report);

// What a run made of an item ahead of its turn; each run has its own.
class TKtPreparedItem {
public:
    virtual ~TKtPreparedItem() = default;
};

// How a run gets at its items: each prepared ahead on worker threads where
// it can be, and made ready to store in its turn.
struct TKtAddItems {
    // The archive as the user named it, for failures.
    std::string ArchivePath{};
    // What names each item (a file's path, or what names another source).
    std::vector<std::string> Items{};
    // The names the item at position may be stored under or looked up by,
    // as far as they are known before it is read: its file-name part, an
    // entry's name. Items of alike names are stored apart (AddGroup.h).
    std::function<std::vector<std::string>(size_t position)> NamesOf{};
    // What the item at position needs that reads nothing storing changes
    // (the file read, converted and packed): run on worker threads, several
    // items at once, ahead of the item's turn. Raises an explained failure.
    // None: Prepare does it all.
    std::function<std::unique_ptr<TKtPreparedItem>(size_t position)> PrepareAhead{};
    // In the item's turn, on the run's own thread: makes the item at
    // position ready against the archive as it stands, from what
    // PrepareAhead made of it (an empty item without PrepareAhead); writes
    // nothing. Raises an explained failure.
    std::function<TKtReadyAdd(size_t position, TKtPreparedItem& ahead)> Prepare{};
    // On the run's own thread, now and then while it waits for position.
    std::function<void(size_t position)> WhileWaiting{};
};

// The run itself, for any source of items: the items prepared ahead on
// every core (PreparePipeline.h), made ready one after the other and
// stored in groups (TKtQvArchive::StoreAdds), each item reported once its
// group is written, so that a reported item is complete in the file. The
// first failure in order stops the run: the items made ready before it are
// stored, then it is raised. When archive.AddProgress says the user wants
// to stop, the run stops after the item made ready, storing the ones before.
void RunAdds(TKtQvArchive& archive, const TKtAddItems& items, TKtAddReport& report);

}  // namespace vantelm
