/*
 * Builds the text for a command line the program cannot run, leaving the printing to the caller.
 * The first argument that is not an option is taken as the command; if it is unknown, its edit
 * distance to each known command picks the suggestion. No state is kept between calls.
 */
#include "cli/Usage.h"

#include <algorithm>
#include <numeric>

#include "cli/Failure.h"
#include "cli/Text.h"

namespace vantelm::cli {

namespace {

// Keeps one row of the edit-distance table: before round i, row[j] is the cost of turning the
// first i - 1 letters of a into the first j of b. For "lst" and "list" the result is 1.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] must be saved before it is overwritten, being the diagonal of the
            // next column.
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::optional<std::string> CommandWord(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!argument.empty() && argument[0] != '-') return argument;
    }
    return std::nullopt;
}

std::string NearestCommand(const std::string& word, const std::vector<std::string>& commands) {
    std::string nearest;
    size_t best = SIZE_MAX;
    for (const std::string& command : commands) {
        const size_t distance = EditDistance(word, command);
        // Strictly less, so the earlier command wins a tie; an empty list gives an empty string.
        if (distance < best) {
            best = distance;
            nearest = command;
        }
    }
    return nearest;
}

std::optional<std::string> UnknownCommand(const std::vector<std::string>& commands, int argc, const char* const* argv) {
    const std::optional<std::string> word = CommandWord(argc, argv);
    if (!word || std::find(commands.begin(), commands.end(), *word) != commands.end()) return std::nullopt;
    return "vantelm: unknown command " + ShowName(*word) + "; did you mean " + NearestCommand(*word, commands) +
           "?\nvantelm: the commands: vantelm --help\n";
}

std::string UsageErrorText(const std::string& complaint, int argc, const char* const* argv) {
    const std::optional<std::string> command = CommandWord(argc, argv);
    return "vantelm: " + OneLine(complaint) + "\nvantelm: usage: vantelm " + (command ? *command + " " : "") +
           "--help\n";
}

}  // namespace vantelm::cli
