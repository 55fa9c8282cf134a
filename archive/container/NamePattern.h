// Names as patterns, as the shell has them for file names: "*" any run of
// bytes, "?" one byte, "[...]" one byte of a set. ASCII letters match in
// either case, as names compare in archive tables. A backslash is an
// ordinary byte: names hold backslashes, and the way to match "*", "?" or
// "[" themselves is a set of one, "[*]".
#pragma once

#include <string_view>

namespace vantelm {

// Whether the text holds a "*", a "?" or a "[" that opens a whole set: a
// text without one matches only itself.
bool IsNamePattern(std::string_view text);

// Whether the whole name matches the pattern. In a set, "!" or "^" first
// negates it, "]" first is itself, "a-z" is a range, and "[:alpha:]",
// "[:digit:]", "[:alnum:]", "[:upper:]", "[:lower:]", "[:space:]",
// "[:punct:]", "[:xdigit:]", "[:print:]", "[:graph:]", "[:cntrl:]" and
// "[:blank:]" are the ASCII classes. A "[" that opens no whole set is itself.
bool MatchesNamePattern(std::string_view pattern, std::string_view name);

}  // namespace vantelm
