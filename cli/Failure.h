// What the program says when a command fails: the file the failure concerns,
// the library's message as one line, and where that message alone would
// leave a user guessing, lines that tell the way out.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/kinds/KtArchive.h"

namespace vantelm::cli {

class CommandFailure : public std::exception {
public:
    // file empty: the failure concerns no one file.
    CommandFailure(std::string file, std::string message, std::vector<std::string> hints = {})
        : FFile(std::move(file)), FMessage(std::move(message)), FHints(std::move(hints)) {}

    const std::string& File() const noexcept { return FFile; }
    const std::string& Message() const noexcept { return FMessage; }
    const std::vector<std::string>& Hints() const noexcept { return FHints; }
    void AddHint(std::string hint) { FHints.push_back(std::move(hint)); }
    const char* what() const noexcept override { return FMessage.c_str(); }

    // "vantelm: FILE: MESSAGE", then one "vantelm: " line per hint.
    std::string Text() const;

private:
    std::string FFile;
    std::string FMessage;
    std::vector<std::string> FHints;
};

// A message on one line: a line break (the system error's CR LF among them)
// becomes one space.
std::string OneLine(std::string_view message);

// The text of a failure the library raised, for the terminal: one line, and
// any name it quotes escaped as the list shows names.
std::string MessageOf(const std::exception& failure);

// The ways out the library's own text does not give, for failures whatever
// the file ("Palette index for sprite must be specified" needs --palette).
std::vector<std::string> HintsFor(const std::exception& failure);

// The failure as one about file; a CommandFailure passes unchanged.
CommandFailure AboutFile(const std::string& file, const std::exception& failure);

// Runs work; what it raises becomes a failure about file.
template <typename Work>
auto ForFile(const std::string& file, Work work) {
    try {
        return work();
    } catch (const CommandFailure&) {
        throw;
    } catch (const std::exception& failure) {
        throw AboutFile(file, failure);
    }
}

// The archive at path, opened by its extension as the commands open it. A
// file that is there but not an archive of that kind fails with a line that
// says which kind the extension chose.
std::unique_ptr<TKtQvArchive> OpenArchive(const std::string& path, TKtVariant variant);
// The same for commands that only read: table and data through one handle,
// kept open until the object goes (OpenToRead).
std::unique_ptr<TKtQvArchive> OpenArchiveToRead(const std::string& path, TKtVariant variant);

// "LOD", "SND" or "VID": the kind OpenByExtension picks for path.
const char* KindOfPath(const std::string& path);
// "a LOD", "an SND" or "a VID".
std::string KindWithArticle(const std::string& path);

}  // namespace vantelm::cli
