// The add of several items into one archive, as every program runs it: the
// archive opened once and held for writing from the first item to the last,
// the items stored one after the other, each reported as it went; the first
// failure stops the run, and the items before it stay added.
#pragma once

#include <cstdint>
#include <functional>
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

// How a run gets at its items: each made ready to store in its turn.
struct TKtAddItems {
    // The archive as the user named it, for failures.
    std::string ArchivePath{};
    // What names each item (a file's path, or what names another source).
    std::vector<std::string> Items{};
    // The names the item at position may be stored under or looked up by,
    // as far as they are known before it is read: its file-name part, an
    // entry's name. Items of alike names are stored apart (AddGroup.h).
    std::function<std::vector<std::string>(size_t position)> NamesOf{};
    // Reads the item at position and makes it ready against the archive as
    // it stands; writes nothing. Raises an explained failure.
    std::function<TKtReadyAdd(size_t position)> Prepare{};
};

// The run itself, for any source of items: the items made ready one after
// the other and stored in groups (TKtQvArchive::StoreAdds), each item
// reported once its group is written, so that a reported item is complete
// in the file. The first failure stops the run: the items made ready
// before it are stored, then it is raised.
void RunAdds(TKtQvArchive& archive, const TKtAddItems& items, TKtAddReport& report);

}  // namespace vantelm
