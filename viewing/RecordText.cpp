/*
 * Tells from its bytes alone whether a record can pass as text, and turns a text into the lines a
 * viewer shows. ViewSide tests the content first, then cuts it to the shown length, then splits
 * it, so only the shown part becomes lines.
 */
#include "viewing/RecordText.h"

#include <algorithm>

#include "viewing/RecordSide.h"

namespace vantelm {

bool LooksLikeText(std::span<const uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t byte = bytes[i];
        if (byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f') continue;
        if (byte == 0x1A && i + 1 == bytes.size()) continue;
        return false;
    }
    return true;
}

std::vector<std::string> SplitLines(std::span<const uint8_t> bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (const uint8_t byte : bytes) {
        if (byte == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line.push_back(static_cast<char>(byte));
        }
    }
    // A last line without a break is kept, but a final break adds no empty line: "a\r\nb\n" gives
    // "a" and "b".
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

size_t ShownTextLength(std::span<const uint8_t> text) {
    if (text.size() <= kMostTextBytes &&
        static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) <= kMostTextLines)
        return text.size();
    size_t lines = 0, end = 0;
    for (size_t at = 0; at < std::min(text.size(), kMostTextBytes) && lines < kMostTextLines; ++at)
        if (text[at] == '\n') ++lines, end = at + 1;
    // With no line break inside the first kMostTextBytes there is no whole line to end on, so the
    // cut falls within the line.
    return end == 0 ? std::min(text.size(), kMostTextBytes) : end;
}

}  // namespace vantelm
