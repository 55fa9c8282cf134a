/*
 * Turns a folder's manifest into text and back, and hashes a file's content so that pack can tell
 * whether it changed. Writing escapes file and entry names, so a space or line break inside a name
 * is not taken for a separator. Parsing goes line by line: the text is cut at spaces, the escapes
 * are undone, and the first field chooses how the rest is read. Each line keeps its number beside
 * its fields, so that a malformed field is reported with the place to look.
 */
#include "extraction/FolderManifest.h"

#include <charconv>

#include "archive/common/LodExceptions.h"

namespace vantelm {

namespace {

// Compared as a whole in ParseManifest, so a different number or a trailing carriage return is
// refused.
constexpr std::string_view kFirstLine = "vantelm-manifest 1";
constexpr char kHex[] = "0123456789abcdef";

std::string Escaped(std::string_view field) {
    std::string text;
    for (const char c : field) {
        // Unsigned, since a plain char may be negative: bytes from 128 up would then pass the test
        // for 32 and below. They are written as they are, and a space (32) becomes \x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            text += "\\\\";
        } else if (byte <= 32 || byte == 127) {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 15];
        } else {
            text += c;
        }
    }
    return text;
}

// Answers -1 for anything else, which callers test before using the value. Capitals are read too,
// though only small letters are written.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct TLine {
    size_t Number;
    std::vector<std::string> Fields;
};

[[noreturn]] void Malformed(const TLine& line, const std::string& what) {
    throw EKtLodException("Line " + std::to_string(line.Number) + " of the manifest: " + what);
}

// Strict, so that a mistyped backslash fails instead of changing a name. In a\x20b the backslash
// is at 1, the digits 2 and 0 give byte 32, and i moves to 4; the loop's own step then reaches b
// at 5.
std::string Unescaped(const TLine& line, std::string_view field) {
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            text += field[i];
        } else if (i + 1 < field.size() && field[i + 1] == '\\') {
            text += '\\';
            ++i;
        } else if (i + 3 < field.size() && field[i + 1] == 'x' && HexDigit(field[i + 2]) >= 0 &&
                   HexDigit(field[i + 3]) >= 0) {
            text += static_cast<char>(HexDigit(field[i + 2]) * 16 + HexDigit(field[i + 3]));
            i += 3;
        } else {
            Malformed(line, "a backslash that starts neither \\\\ nor \\xHH");
        }
    }
    return text;
}

// Cuts before unescaping, so an escaped space stays inside its field. Two spaces in a row, or one
// at the end, give an empty field, because start may equal the text's size once.
TLine Split(size_t number, std::string_view text) {
    TLine line{number, {}};
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(' ', start), text.size());
        line.Fields.push_back(Unescaped(line, text.substr(start, end - start)));
        start = end + 1;
    }
    return line;
}

template <typename Number>
Number NumberField(const TLine& line, size_t field, int base = 10) {
    Number value{};
    if (field >= line.Fields.size()) Malformed(line, "a number is missing");
    const std::string& text = line.Fields[field];
    // The number must fill the field: "12x" stops at x and fails, as does a value too large for
    // the type. In base 16 no 0x is taken.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        Malformed(line, "\"" + text + "\" is not a number");
    return value;
}

std::vector<uint8_t> HexBytes(const TLine& line) {
    // The lone "x" stands for a wrong count of fields: it gives no bytes, and 0 * 2 is not its
    // length 1, so the check below fails. An odd count of digits fails there too.
    const std::string& text = line.Fields.size() == 2 ? line.Fields[1] : std::string("x");
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        if (HexDigit(text[i]) < 0 || HexDigit(text[i + 1]) < 0) break;
        bytes.push_back(static_cast<uint8_t>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1])));
    }
    if (bytes.size() * 2 != text.size()) Malformed(line, "the header is not hexadecimal bytes");
    return bytes;
}

TManifestEntry EntryOf(const TLine& line) {
    const std::vector<std::string>& f = line.Fields;
    if (f.size() < 4 || f[1].empty() || f[2].empty()) Malformed(line, "an entry needs FILE NAME and how it is stored");
    TManifestEntry entry{.File = f[1], .Name = f[2]};
    // Options follow as pairs of word and number, from field 4 after "add" and from field 6 after
    // "stored SIZE HASH". A word without its number is caught by NumberField.
    size_t next = 4;
    if (f[3] == "stored") {
        entry.Stored = true;
        entry.FileSize = NumberField<int64_t>(line, 4);
        entry.FileHash = NumberField<uint64_t>(line, 5, 16);
        next = 6;
    } else if (f[3] != "add") {
        Malformed(line, "\"" + f[3] + "\" is neither add nor stored");
    }
    for (; next < f.size(); next += 2) {
        if (f[next] == "packed" && entry.Stored)
            entry.UnpackedSize = NumberField<int32_t>(line, next + 1);
        else if (f[next] == "palette")
            entry.Palette = NumberField<int32_t>(line, next + 1);
        else
            Malformed(line, "\"" + f[next] + "\" is not known here");
    }
    return entry;
}

}  // namespace

std::string ManifestText(const TFolderManifest& manifest) {
    std::string text = std::string(kFirstLine) + "\nkind " + manifest.Kind + "\nentry-size " +
                       std::to_string(manifest.EntrySize) + "\nheader ";
    for (const uint8_t byte : manifest.Header) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    text += '\n';
    for (const TManifestEntry& entry : manifest.Entries) {
        text += "entry " + Escaped(entry.File) + ' ' + Escaped(entry.Name);
        if (entry.Stored) {
            char hash[17];
            // Highest digit first (shifts 60, 56 down to 0), leading zeros kept, so the hash is 16
            // digits wide whatever its value.
            for (int i = 0; i < 16; ++i) hash[i] = kHex[(entry.FileHash >> (60 - 4 * i)) & 15];
            hash[16] = '\0';
            text += " stored " + std::to_string(entry.FileSize) + ' ' + hash;
            if (entry.UnpackedSize >= 0) text += " packed " + std::to_string(entry.UnpackedSize);
        } else {
            text += " add";
        }
        if (entry.Palette) text += " palette " + std::to_string(*entry.Palette);
        text += '\n';
    }
    return text;
}

TFolderManifest ParseManifest(std::string_view text) {
    TFolderManifest manifest;
    size_t number = 0;
    bool header = false;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view content = text.substr(start, end - start);
        start = end + 1;
        // Blank lines and # lines count too, so the number matches what an editor shows.
        ++number;
        if (number == 1) {
            if (content != kFirstLine)
                throw EKtLodException("Not a vantelm manifest: its first line is not \"" + std::string(kFirstLine) +
                                      "\"");
            continue;
        }
        if (content.empty() || content.front() == '#') continue;
        const TLine line = Split(number, content);
        const std::string& key = line.Fields.front();
        if (key == "entry")
            manifest.Entries.push_back(EntryOf(line));
        else if (key == "kind" && line.Fields.size() == 2)
            manifest.Kind = line.Fields[1];
        else if (key == "entry-size")
            manifest.EntrySize = NumberField<int32_t>(line, 1);
        else if (key == "header")
            manifest.Header = HexBytes(line), header = true;
        else
            Malformed(line, "\"" + key + "\" is not known here");
    }
    if (number == 0) throw EKtLodException("Not a vantelm manifest: it is empty");
    // The flag tells a missing header line from one whose header is empty. The three lines may
    // come in any order, even after entries.
    if (manifest.Kind.empty() || manifest.EntrySize <= 0 || !header)
        throw EKtLodException("The manifest lacks its kind, entry-size or header line");
    return manifest;
}

// Reads in pieces, so memory does not grow with the file. The stream is left at its end: a caller
// that reads the content afterwards must set the position back.
uint64_t ContentHash(TStream& stream) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    std::vector<uint8_t> piece(64 * 1024);
    for (;;) {
        const int64_t got = stream.Read(piece.data(), static_cast<int64_t>(piece.size()));
        if (got <= 0) break;
        for (int64_t i = 0; i < got; ++i) hash = (hash ^ piece[static_cast<size_t>(i)]) * 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace vantelm
