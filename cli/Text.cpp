#include "cli/Text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>

namespace vantelm::cli {

namespace {

// The bytes of UTF-8 text whose characters all lie below U+0100; none when
// the text is not that.
std::optional<std::string> Latin1FromUtf8(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            bytes += static_cast<char>(b);
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            bytes += static_cast<char>(((b & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

// The length of the UTF-8 character at the start of bytes, or 0 when it is
// not one (a stray byte, an overlong form, a surrogate, past U+10FFFF).
size_t Utf8Length(std::string_view bytes) {
    const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char b = at(0);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF)
        length = 2;
    else if (b >= 0xE0 && b <= 0xEF)
        length = 3, low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
    else if (b >= 0xF0 && b <= 0xF4)
        length = 4, low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
    else
        return 0;
    if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if ((at(i) & 0xC0) != 0x80) return 0;
    return length;
}

std::string ShowUtf8(std::string_view text, bool doubleBackslashes) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8Length(text.substr(i));
        const auto b = static_cast<unsigned char>(text[i]);
        // U+0080 to U+009F are C2 80 to C2 9F.
        const bool control =
            length == 1 ? ShownEscaped(b) : length == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (length == 0 || control) {
            for (size_t k = 0; k < std::max<size_t>(length, 1); ++k)
                AppendHexEscape(shown, static_cast<unsigned char>(text[i + k]));
            i += std::max<size_t>(length, 1);
        } else {
            if (b == '\\' && doubleBackslashes) shown += '\\';
            shown.append(text.substr(i, length));
            i += length;
        }
    }
    return shown;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One stretch of a typed name: the byte of an escape, or text between escapes.
struct TypedPiece {
    bool escape;
    std::string text;
};

std::vector<TypedPiece> SplitEscapes(std::string_view typed) {
    std::vector<TypedPiece> pieces;
    auto literal = [&pieces](char c) {
        if (pieces.empty() || pieces.back().escape) pieces.push_back({false, {}});
        pieces.back().text += c;
    };
    for (size_t i = 0; i < typed.size(); ++i) {
        const std::string_view rest = typed.substr(i);
        if (rest.starts_with("\\\\")) {
            pieces.push_back({true, "\\"});
            ++i;
        } else if (rest.size() >= 4 && rest.starts_with("\\x") && HexValue(rest[2]) >= 0 && HexValue(rest[3]) >= 0) {
            pieces.push_back({true, std::string(1, static_cast<char>(HexValue(rest[2]) * 16 + HexValue(rest[3])))});
            i += 3;
        } else {
            literal(typed[i]);
        }
    }
    return pieces;
}

// Columns are measured in characters, not bytes, so names with characters
// above U+007F line up too.
size_t DisplayWidth(const std::string& utf8) {
    return static_cast<size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string Utf8ToBytes(std::string_view text) { return Latin1FromUtf8(text).value_or(std::string(text)); }

std::string ShowPath(std::string_view path) { return ShowUtf8(path, true); }

std::string ShowMessage(std::string_view message) { return ShowUtf8(message, false); }

std::string ParseNameArgument(std::string_view typed) {
    const std::vector<TypedPiece> pieces = SplitEscapes(typed);
    // As with a whole text, the characters between the escapes are bytes only
    // when all of them can be; otherwise all are taken as typed.
    const bool mapped = std::all_of(pieces.begin(), pieces.end(), [](const TypedPiece& piece) {
        return piece.escape || Latin1FromUtf8(piece.text).has_value();
    });
    std::string bytes;
    for (const TypedPiece& piece : pieces) bytes += piece.escape || !mapped ? piece.text : *Latin1FromUtf8(piece.text);
    return bytes;
}

std::string HumanSize(int64_t bytes) {
    static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
    if (bytes < 1024) return std::to_string(bytes) + " B";
    double value = static_cast<double>(bytes);
    size_t unit = 0;
    for (value /= 1024; value >= 1024 * 0.99995 && unit + 1 < std::size(kUnits); value /= 1024) ++unit;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    return text;
}

std::string HumanFileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return HumanSize(error ? 0 : static_cast<int64_t>(size));
}

std::string FileCount(int64_t count) { return std::to_string(count) + (count == 1 ? " file" : " files"); }

void ColumnTable::Print(std::ostream& out) const {
    std::vector<size_t> widths(FAlignRight.size(), 0);
    for (const auto& row : FRows)
        for (size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], DisplayWidth(row[i]));
    for (const auto& row : FRows) {
        std::string line;
        for (size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            const std::string pad(widths[i] - DisplayWidth(row[i]), ' ');
            if (i > 0) line += "  ";
            line += FAlignRight[i] ? pad + row[i] : row[i] + (i + 1 < row.size() ? pad : "");
        }
        out << line << '\n';
    }
}

}  // namespace vantelm::cli
