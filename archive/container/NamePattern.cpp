#include "archive/container/NamePattern.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vantelm {

namespace {

uint8_t OtherCase(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
    return c;
}

uint8_t Lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c; }

bool SameByte(uint8_t a, uint8_t b) { return a == b || OtherCase(a) == b; }

using TClassTest = bool (*)(uint8_t);

bool IsUpper(uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(uint8_t c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsAlpha(uint8_t c) { return IsUpper(c) || IsLower(c); }
bool IsGraph(uint8_t c) { return c > ' ' && c < 127; }

// The ASCII class named between "[:" and ":]"; nothing for a name it does
// not know. Bytes of 128 and above are in none.
std::optional<TClassTest> ClassTest(std::string_view name) {
    struct Entry {
        std::string_view name;
        TClassTest test;
    };
    static const std::array<Entry, 12> kClasses{{
        {"alpha", IsAlpha},
        {"digit", IsDigit},
        {"alnum", [](uint8_t c) { return IsAlpha(c) || IsDigit(c); }},
        {"upper", IsUpper},
        {"lower", IsLower},
        {"space", [](uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }},
        {"punct", [](uint8_t c) { return IsGraph(c) && !IsAlpha(c) && !IsDigit(c); }},
        {"xdigit", [](uint8_t c) { return IsDigit(c) || ((c | 32) >= 'a' && (c | 32) <= 'f'); }},
        {"print", [](uint8_t c) { return c == ' ' || IsGraph(c); }},
        {"graph", IsGraph},
        {"cntrl", [](uint8_t c) { return c < ' ' || c == 127; }},
        {"blank", [](uint8_t c) { return c == ' ' || c == '\t'; }},
    }};
    for (const Entry& entry : kClasses)
        if (entry.name == name) return entry.test;
    return std::nullopt;
}

// Letters in either case: [:upper:] takes "a" as it takes "A".
bool InClass(TClassTest test, uint8_t c) { return test(c) || test(OtherCase(c)); }

// The set that opens at pattern[at] ("["): its length up to and with its
// "]", and whether it holds c; a length of 0 when no "]" closes it.
size_t MatchSet(std::string_view pattern, size_t at, uint8_t c, bool& holds) {
    size_t i = at + 1;
    const bool negated = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
    if (negated) ++i;
    bool found = false;
    for (bool first = true; i < pattern.size(); first = false) {
        const auto b = static_cast<uint8_t>(pattern[i]);
        if (b == ']' && !first) {
            holds = found != negated;
            return i + 1 - at;
        }
        if (b == '[' && pattern.substr(i + 1, 1) == ":") {
            const size_t close = pattern.find(":]", i + 2);
            if (close != std::string_view::npos) {
                if (const auto test = ClassTest(pattern.substr(i + 2, close - i - 2))) {
                    found = found || InClass(*test, c);
                    i = close + 2;
                    continue;
                }
            }
        }
        if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
            // Ends and byte folded as names compare: "[A-Z]" is "[a-z]".
            const uint8_t first = Lower(b), last = Lower(static_cast<uint8_t>(pattern[i + 2]));
            found = found || (Lower(c) >= first && Lower(c) <= last);
            i += 3;
            continue;
        }
        found = found || SameByte(b, c);
        ++i;
    }
    return 0;
}

// Whether pattern[p] (not a "*") takes name[n]; step is how far the pattern moves.
bool TakesByte(std::string_view pattern, size_t p, uint8_t c, size_t& step) {
    step = 1;
    if (pattern[p] == '?') return true;
    if (pattern[p] == '[') {
        bool holds = false;
        if (const size_t length = MatchSet(pattern, p, c, holds); length > 0) {
            step = length;
            return holds;
        }
    }
    return SameByte(static_cast<uint8_t>(pattern[p]), c);
}

}  // namespace

bool IsNamePattern(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '*' || text[i] == '?') return true;
        bool holds = false;
        if (text[i] == '[' && MatchSet(text, i, 0, holds) > 0) return true;
    }
    return false;
}

bool MatchesNamePattern(std::string_view pattern, std::string_view name) {
    // The last "*" seen and the name's position it was tried at: a
    // mismatch later lets that "*" take one more byte.
    size_t p = 0, n = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        size_t step = 1;
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
        } else if (p < pattern.size() && TakesByte(pattern, p, static_cast<uint8_t>(name[n]), step)) {
            p += step;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace vantelm
