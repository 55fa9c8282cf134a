/*
 * Holds the help texts and the flag shared by the commands that take names, so that their wording
 * is the same everywhere. The header's extern declarations make the two constants visible to other
 * sources; without them, const would keep them local to this one.
 */
#include "cli/Command.h"

namespace vantelm::cli {

// Backslashes are doubled for the compiler: four in the source are shown as two.
const char* const kNamesHelp =
    "Names inside archives are bytes. Text output and messages show bytes 0 to 31, 127 and 128 to 159 as "
    "\\xHH (two hex digits) and a backslash as \\\\; bytes 160 to 255 are the characters U+00A0 to U+00FF. "
    "Names given as arguments take the same escapes; a backslash that starts neither \\xHH nor \\\\ is "
    "taken as it stands. JSON output shows every byte as the character of the same code, unescaped.";

const char* const kPatternsHelp =
    "The names that list, show, extract, delete and export --skip take may be patterns, as the shell has them for "
    "file names: \"*\" any run of characters, \"?\" one "
    "character, \"[...]\" one of a set (\"[abc]\", \"[a-z]\", \"[!0-9]\", \"[[:digit:]]\"). Letters match in either "
    "case, and the escapes of names apply first. Quote a pattern, or the shell matches it against the files of the "
    "current folder. \"[*]\", \"[?]\" and \"[[]\" match those characters themselves; --exact takes every name "
    "whole, as typed. A name or pattern that matches no file is an error (for export --skip, which skips among the "
    "new and changed files only, a warning).";

// The command keeps the address of exact, which must therefore outlive the parsing; being a bool,
// it makes a flag that takes no value.
void AddExactFlag(Command& command, bool& exact) {
    command.Add("--exact", exact, "Names are whole names, as typed: \"*\", \"?\" and \"[\" are themselves");
}

}  // namespace vantelm::cli
