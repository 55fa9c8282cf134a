// The add of several items into one archive, as every program runs it: the
// archive opened once and held for writing from the first item to the last,
// the items prepared ahead on every core (converted, packed) and stored one
// after the other in their order, each reported as it went; the first
// failure in that order stops the run, and the items before it stay added.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/kinds/KeepingAdd.h"
#include "archive/kinds/KtArchive.h"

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

// What an item of a run needs once prepared; each run has its own.
class TKtPreparedItem {
public:
    virtual ~TKtPreparedItem() = default;
};

// A run's two halves of an item.
struct TKtAddSteps {
    // Runs on worker threads, several items at once, ahead of the stores:
    // it must read nothing that storing changes (the archive's table and
    // file). Raises an explained failure when it fails.
    std::function<std::unique_ptr<TKtPreparedItem>(size_t position)> Prepare{};
    // Runs on the run's own thread, in order: stores the item prepared for
    // position and answers what became of it; raises an explained failure
    // when it fails.
    std::function<TKtAddResult(size_t position, TKtPreparedItem& prepared)> Store{};
    // On the run's own thread, now and then while it waits for position.
    std::function<void(size_t position)> WhileWaiting{};
};

// The run itself, for any source of items. Between items it stops, leaving
// the items before added, when archive.AddProgress says the user wants to.
void RunAdds(TKtQvArchive& archive, const std::vector<std::string>& items, const TKtAddSteps& steps,
             TKtAddReport& report);
// A run whose items are only stored, one by one: store answers what became
// of the item at a position, and raises an explained failure when it fails.
void RunAdds(TKtQvArchive& archive, const std::vector<std::string>& items,
             const std::function<TKtAddResult(size_t position)>& store, TKtAddReport& report);

}  // namespace vantelm
