// What a person needs to act on a failure: the file it concerns, the
// library's message as it was raised, and the ways out that the message
// alone does not give. The command line prints it as lines, the windows as
// the error box's text below the message; both get it from here.
#pragma once

#include <functional>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "archive/kinds/KtArchive.h"

namespace vantelm {

class EExplainedFailure : public std::exception {
public:
    // file empty: the failure concerns no one file. cause: what was raised,
    // when the failure comes from the library.
    EExplainedFailure(std::string file, std::string message, std::vector<std::string> hints = {},
                      std::exception_ptr cause = nullptr)
        : FFile(std::move(file)), FMessage(std::move(message)), FHints(std::move(hints)), FCause(std::move(cause)) {}

    const std::string& File() const noexcept { return FFile; }
    // The message as raised: its paths as the file system spells them, line
    // breaks kept.
    const std::string& Message() const noexcept { return FMessage; }
    // Ways out, each a phrase that starts in lower case and ends without a
    // full stop; a path in one is as the file system spells it.
    const std::vector<std::string>& Hints() const noexcept { return FHints; }
    void AddHint(std::string hint) { FHints.push_back(std::move(hint)); }
    const std::exception_ptr& Cause() const noexcept { return FCause; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FFile;
    std::string FMessage;
    std::vector<std::string> FHints;
    std::exception_ptr FCause;
};

// The failure as one about file; an EExplainedFailure passes unchanged.
EExplainedFailure AboutFile(const std::string& file, const std::exception& failure);

// Runs work; what it raises becomes a failure about file.
template <typename Work>
auto ForFile(const std::string& file, Work work) {
    try {
        return work();
    } catch (const EExplainedFailure&) {
        throw;
    } catch (const std::exception& failure) {
        throw AboutFile(file, failure);
    }
}

// Whether the system refused to let a file be written: no permission, or a
// read-only file system.
bool WriteRefused(const std::exception& failure);
// The way out when the archive at path cannot be written: "the archive
// cannot be written: ...".
std::string NotWritableHint(const std::string& path);
// The failure as one about the archive at path, which work was writing;
// when the system refused the write, with the way out.
EExplainedFailure AboutArchiveWrite(const std::string& path, const std::exception& failure);

// Runs work, which opens and writes the archive at path; what it raises
// becomes a failure about the archive (AboutArchiveWrite).
template <typename Work>
auto WritingArchive(const std::string& path, Work work) {
    try {
        return work();
    } catch (const std::exception& failure) {
        throw AboutArchiveWrite(path, failure);
    }
}

// OpenByExtension and OpenToRead whose failures name the file, and, for a
// file that is there but not an archive of the kind its extension chooses,
// say so: with the reason when its table is larger than the file.
std::unique_ptr<TKtQvArchive> OpenArchive(const std::string& path, TKtVariant variant);
std::unique_ptr<TKtQvArchive> OpenArchiveToRead(const std::string& path, TKtVariant variant);

// "LOD", "SND" or "VID": the kind OpenByExtension picks for path.
const char* KindOfPath(const std::string& path);
// "a LOD", "an SND" or "a VID".
std::string KindWithArticle(const std::string& path);

// One file of an add of several, for the failure that stops it.
struct TKtAddStep {
    const std::string& ArchivePath;
    const std::string& File;
    size_t Position;  // counted from 0
    size_t Count;     // of the files being added
};

// Adds the step's file to the archive as AddFromFile does. A failure
// names the file it concerns: the added file, or the archive when opening,
// writing or growing the archive failed. The ways out say how long a name
// may be, and, when several files are being added, which file it was and how
// many before it were added.
void AddFileExplained(TKtQvArchive& archive, const TKtAddStep& step, int32_t paletteIndex);
// The same with the add itself given: add stores the file it reads from
// input in archive (the command line's add keeps unchanged records).
void AddFileExplained(TKtQvArchive& archive, const TKtAddStep& step, const std::function<void(TStream& input)>& add);
// The same for an item that is not a file of its own: open gets at what add
// then stores, and its failures concern step.File, which names the item or
// its source.
void AddStepExplained(TKtQvArchive& archive, const TKtAddStep& step, const std::function<void()>& open,
                      const std::function<void()>& add);

}  // namespace vantelm
