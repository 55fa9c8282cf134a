/*
 * Maps a name byte by byte to a single path component, writing the bytes that could split or
 * garble a path as %HH and keeping the rest, bytes from 0x80 up included.
 */
#include "extraction/SafeName.h"

#include <algorithm>

namespace vantelm {

namespace {

// '%' is escaped too, so that a stored "%2F" becomes "%252F" and cannot meet "/", which becomes
// "%2F".
bool NeedsEscape(unsigned char b) { return b < 0x20 || b == 0x7F || b == '%' || b == '/' || b == '\\' || b == ':'; }

void AppendEscaped(std::string& out, unsigned char b) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
}

}  // namespace

std::string SafeFileName(std::string_view name) {
    if (name.empty()) return "%00";  // a stored name never holds a zero byte
    const bool onlyDots = std::all_of(name.begin(), name.end(), [](char c) { return c == '.'; });
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (NeedsEscape(b) || onlyDots)
            AppendEscaped(out, b);
        else
            out += c;
    }
    return out;
}

}  // namespace vantelm
