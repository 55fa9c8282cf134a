// The archive kinds: each binds itself to a container, reads and writes its
// format's header and tells the container where the entry fields lie.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "archive/common/NameExtension.h"
#include "archive/common/Variant.h"
#include "archive/container/QvFiles.h"
#include "archive/kinds/PreparedAdd.h"
#include "platform/RunProgress.h"

namespace vantelm {

class TKtArchive {
public:
    TKtArchive() = default;
    TKtArchive(const TKtArchive&) = delete;
    TKtArchive& operator=(const TKtArchive&) = delete;
    virtual ~TKtArchive() = default;

    virtual int32_t Count() const = 0;
    virtual std::string GetName(int32_t index) const = 0;
    virtual void Load(const std::string& path) = 0;
};

// A kind over a TKtQvFiles container, which it owns. Constructing it binds
// the container's header hooks to this object's ReadHeader and WriteHeader.
class TKtQvArchive : public TKtArchive {
public:
    explicit TKtQvArchive(std::unique_ptr<TKtQvFiles> container);

    int32_t Count() const override { return FFiles->Count(); }
    std::string GetName(int32_t index) const override { return FFiles->EntryName(index); }
    void Load(const std::string& path) override { FFiles->Load(path); }

    virtual void ReadHeader(TKtQvFiles& files, TStream& stream, TKtQvTableLayout& layout, int32_t& count) = 0;
    virtual void WriteHeader(TKtQvFiles& files, TStream& stream) = 0;
    // Adds the next size bytes of stream (negative: up to its end) as name:
    // PrepareAdd, then StoreAdd. The adder's library only.
    virtual void AddFromStream(const std::string& name, TStream& stream, int64_t size, int32_t paletteIndex);
    // What adding the file would store, built in memory; nothing is written.
    // Here the bytes as they are, under name. Fails as the add would, before
    // anything is written.
    virtual TKtPreparedAdd PrepareAdd(const std::string& name, TStream& stream, int64_t size, int32_t paletteIndex);
    // Stores what PrepareAdd made, as add.Name (adding or replacing).
    void StoreAdd(const TKtPreparedAdd& add);
    // Stores several, as StoreAdd would one after the other, with one write
    // of header and table after all their data (TKtQvFiles::AddFiles, whose
    // rules hold for a failure). indexes: the entries of those stored.
    // Items of one name go to separate calls: each is looked up in the
    // table as it was before the call.
    void StoreAdds(std::span<const TKtPreparedAdd* const> adds, std::vector<int32_t>& indexes);
    // The palette number PrepareAdd gives a sprite made of the file name:
    // where paletteIndex asks for none (<= 0), the one of the sprite the add
    // replaces, read from the archive. Here paletteIndex.
    virtual int32_t PaletteForAdd(const std::string& name, int32_t paletteIndex);
    // Whether PrepareAdd converts or packs a file of that name: work worth
    // a worker of its own. Here no: files are stored as they are.
    virtual bool ConvertsOnAdd(const std::string& name) const;
    // An object of the same kind and format state that holds no entries and
    // writes nothing: it prepares an add given PaletteForAdd's palette as
    // this archive would, and nothing stored in this one changes what it
    // reads. A run of adds prepares on other threads with it.
    virtual std::unique_ptr<TKtQvArchive> PreparingTwin();
    // A new, empty object of the same kind and format state for a new
    // archive at path, with room for expectedCount entries. Writes nothing.
    virtual std::unique_ptr<TKtQvArchive> CreateLike(const std::string& path, int32_t expectedCount) = 0;

    // Opens the file and adds it under its file-name part. The adder's library only.
    void AddFromFile(const std::string& path, int32_t paletteIndex);

    TKtQvFiles& Files() const { return *FFiles; }
    TKtVariant Variant() const { return FFiles->Variant(); }

    // Told the steps of a long add when set; not owned.
    TRunProgress* AddProgress = nullptr;

protected:
    // The comparer's library has no conversions and adds no files this way.
    void RequireAdderLibrary() const;
    void ReportAddStep(int32_t done, int32_t steps) const {
        if (AddProgress != nullptr) AddProgress->FileStepDone(done, steps);
    }

private:
    std::unique_ptr<TKtQvFiles> FFiles;
};

}  // namespace vantelm
