/*
 * Orders names with ASCII letters folded to lower case, other bytes by value. The end of a name
 * counts as 0, so "ab" comes before "abc".
 */
#include "archive/container/NameCompare.h"

namespace vantelm {

namespace {
inline int Folded(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
}  // namespace

int ComparePrefix(std::string_view a, std::string_view b, size_t& matched) {
    size_t i = 0;
    for (;; ++i) {
        const int ca = i < a.size() ? Folded(static_cast<unsigned char>(a[i])) : 0;
        const int cb = i < b.size() ? Folded(static_cast<unsigned char>(b[i])) : 0;
        if (ca != cb || ca == 0) {
            // The index of the first difference, or the common length: "abc" against "ABd" gives
            // 2.
            matched = i;
            return ca - cb;
        }
    }
}

int CompareNames(std::string_view a, std::string_view b) {
    size_t matched = 0;
    return ComparePrefix(a, b, matched);
}

std::string_view ExtensionPart(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

int CompareByExtension(std::string_view a, std::string_view b) {
    const int byExtension = CompareNames(ExtensionPart(a), ExtensionPart(b));
    // "b.bmp" comes before "a.txt"; whole names decide only between equal extensions, and names
    // without one come first.
    return byExtension != 0 ? byExtension : CompareNames(a, b);
}

}  // namespace vantelm
