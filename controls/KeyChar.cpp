#include "controls/KeyChar.h"

#include <QKeyEvent>

namespace vantelm {

std::optional<QChar> KeyChar(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const int key = event.key();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(static_cast<char16_t>(key - Qt::Key_A + 1));
    // Platforms differ in whether these keys come with a text.
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return Enter;
        case Qt::Key_Backspace: return Backspace;
        case Qt::Key_Escape: return Escape;
        default: break;
    }
    // X11 gives Delete the text DEL; Windows sends no character for it.
    constexpr char16_t kDel = 127;
    const QString text = event.text();
    if (text.size() == 1 && text.at(0).unicode() != kDel) return text.at(0);
    return std::nullopt;
}

}  // namespace vantelm
