// Records that are text, as the viewers show them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vantelm {

// Text as the games' text files are: no control bytes but tab, line and
// page breaks, and an end-of-file mark as the last byte; any other byte
// (the code page's letters included) is allowed.
bool LooksLikeText(std::span<const uint8_t> bytes);

// The lines of a text, line breaks (LF or CR LF) taken off.
std::vector<std::string> SplitLines(std::span<const uint8_t> bytes);

// The length of the part of a text that is shown: whole lines, at most
// kMostTextLines of them within the first kMostTextBytes, or the first
// kMostTextBytes of a longer line.
size_t ShownTextLength(std::span<const uint8_t> text);

}  // namespace vantelm
