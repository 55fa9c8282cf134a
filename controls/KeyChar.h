// The character a key press gives the edits' KeyPress: what a Windows edit
// is sent for the key (its WM_CHAR), so that a handler sees the same
// characters on every platform.
#pragma once

#include <QChar>

#include <optional>

class QKeyEvent;

namespace vantelm {

// A handler consumes a key by setting it to NoKey.
inline constexpr QChar NoKey{0};
inline constexpr QChar CtrlA{1};
inline constexpr QChar Backspace{8};
inline constexpr QChar Enter{13};
inline constexpr QChar Escape{27};

// Ctrl with a letter gives #1 to #26; Enter, Backspace and Escape their
// control codes; other keys the one character of their text. Keys without
// a character (arrows, function keys, Delete) give none.
std::optional<QChar> KeyChar(const QKeyEvent& event);

}  // namespace vantelm
