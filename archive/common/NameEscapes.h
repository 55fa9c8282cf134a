// Names inside archives are bytes from an untrusted file. How every program
// shows one as text: the command line on a terminal, the windows in a list.
#pragma once

#include <string>
#include <string_view>

namespace vantelm {

// Each byte becomes the character with the same code (128 to 255 become
// U+0080 to U+00FF), so the output is valid UTF-8 and the bytes can be
// recovered.
std::string BytesToUtf8(std::string_view bytes);

// A name as text, as BytesToUtf8 shows it except that no byte reaches a
// terminal as a control code: bytes 0 to 31, 127 and 128 to 159 (control
// codes to some terminals as U+0080 to U+009F) appear as \xHH with two
// lower-case hex digits, and a backslash as two.
std::string ShowName(std::string_view bytes);

// Whether ShowName writes the byte as \xHH.
bool ShownEscaped(unsigned char b);
// Appends \xHH, two lower-case hex digits.
void AppendHexEscape(std::string& text, unsigned char b);

}  // namespace vantelm
