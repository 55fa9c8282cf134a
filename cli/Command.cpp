#include "cli/Command.h"

namespace vantelm::cli {

const char* const kNamesHelp =
    "Names inside archives are bytes. Text output and messages show bytes 0 to 31, 127 and 128 to 159 as "
    "\\xHH (two hex digits) and a backslash as \\\\; bytes 160 to 255 are the characters U+00A0 to U+00FF. "
    "Names given as arguments take the same escapes; a backslash that starts neither \\xHH nor \\\\ is "
    "taken as it stands. JSON output shows every byte as the character of the same code, unescaped.";

}  // namespace vantelm::cli
