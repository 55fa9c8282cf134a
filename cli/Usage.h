// Usage errors as the program prints them: "vantelm: " lines that say what
// was wrong and where the help is.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantelm::cli {

// The command a command line names: its first argument that is not an option.
std::optional<std::string> CommandWord(int argc, const char* const* argv);

// The known command nearest to word (fewest letters to change, add or drop).
std::string NearestCommand(const std::string& word, const std::vector<std::string>& commands);

// The message for a command word that is none of the commands, or nothing
// when the command line names a known command or none at all.
std::optional<std::string> UnknownCommand(const std::vector<std::string>& commands, int argc, const char* const* argv);

// A parser's complaint, on one line, and where the help is.
std::string UsageErrorText(const std::string& complaint, int argc, const char* const* argv);

}  // namespace vantelm::cli
