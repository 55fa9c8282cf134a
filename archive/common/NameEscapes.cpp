/*
 * Turns raw name bytes into UTF-8 text, one byte at a time and with no table or state; ShowName
 * escapes what ShownEscaped picks and passes the rest to the conversion BytesToUtf8 uses.
 */
#include "archive/common/NameEscapes.h"

namespace vantelm {

namespace {

// The byte as the character of the same code, in UTF-8.
void AppendCharacter(std::string& text, unsigned char b) {
    if (b < 0x80) {
        text += static_cast<char>(b);
    } else {
        // Two UTF-8 bytes carry the eight bits: 0xE9 becomes 0xC3 (top two bits) and 0xA9 (low
        // six).
        text += static_cast<char>(0xC0 | (b >> 6));
        text += static_cast<char>(0x80 | (b & 0x3F));
    }
}

}  // namespace

bool ShownEscaped(unsigned char b) { return b < 0x20 || (b >= 0x7F && b < 0xA0); }

void AppendHexEscape(std::string& text, unsigned char b) {
    static constexpr char kHex[] = "0123456789abcdef";
    text += "\\x";
    text += kHex[b >> 4];
    text += kHex[b & 0x0F];
}

std::string BytesToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) AppendCharacter(text, static_cast<unsigned char>(c));
    return text;
}

std::string ShowName(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (ShownEscaped(b)) {
            AppendHexEscape(text, b);
        } else if (b == '\\') {
            // Doubling keeps a real backslash apart from the start of an escape.
            text += "\\\\";
        } else {
            AppendCharacter(text, b);
        }
    }
    return text;
}

}  // namespace vantelm
