#include "controls/KtEdit.h"

#include <QKeyEvent>

#include <optional>


namespace vantelm {

namespace {

constexpr QChar kNoKey{0};
constexpr QChar kCtrlA{1};

// The character a Windows edit would get for this key: Ctrl with a letter
// gives the control codes #1 to #26, other keys their text. Keys without a
// character (arrows, function keys) have none.
std::optional<QChar> KeyCharOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const int key = event.key();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(static_cast<char16_t>(key - Qt::Key_A + 1));
    if (event.text().size() == 1) return event.text().at(0);
    return std::nullopt;
}

// A key press standing for a character that a handler put in place of the
// typed one.
QKeyEvent KeyEventFor(QChar key, const QKeyEvent& typed) {
    const char16_t code = key.unicode();
    int qtKey = Qt::Key_unknown;
    switch (code) {
    case 8: qtKey = Qt::Key_Backspace; break;
    case 9: qtKey = Qt::Key_Tab; break;
    case 13: qtKey = Qt::Key_Return; break;
    case 27: qtKey = Qt::Key_Escape; break;
    default:
        if (code >= 1 && code <= 26)
            return QKeyEvent(QEvent::KeyPress, Qt::Key_A + code - 1, Qt::ControlModifier, QString(key),
                             typed.isAutoRepeat());
        break;
    }
    return QKeyEvent(QEvent::KeyPress, qtKey, typed.modifiers() & Qt::ShiftModifier, QString(key),
                     typed.isAutoRepeat());
}

}  // namespace

TKtEdit::TKtEdit(QWidget* parent) : QLineEdit(parent) {}

bool TKtEdit::event(QEvent* event) {
    return GuardedWndProc(*this, OnWndProc, *event, [this](TKtMessage& message) { WndProc(message); });
}

void TKtEdit::WndProc(TKtMessage& message) {
    if (message.Event.type() == QEvent::Polish && !FWindowCreated) CreateWnd();
    message.Result = QLineEdit::event(&message.Event);
    Events.Notify(*this, message.Event);
}

void TKtEdit::CreateWnd() {
    FWindowCreated = true;
    TKtCreateParams params = WidgetCreateParams(*this, text(), QStringLiteral("TKtEdit"));
    if (isReadOnly()) params.Style |= ES_READONLY;
    CreateParams(params);
    if (params.Caption != text()) setText(params.Caption);
    setReadOnly((params.Style & ES_READONLY) != 0);
    ApplyCreateParams(*this, params);
}

void TKtEdit::CreateParams(TKtCreateParams& params) {
    if (OnCreateParams) OnCreateParams(params);
}

void TKtEdit::keyPressEvent(QKeyEvent* event) {
    const std::optional<QChar> typed = KeyCharOf(*event);
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key = *typed;
    KeyPress(key);
    if (key == kNoKey) {
        event->accept();
    } else if (key == *typed) {
        QLineEdit::keyPressEvent(event);
    } else {
        QKeyEvent changed = KeyEventFor(key, *event);
        QLineEdit::keyPressEvent(&changed);
        event->setAccepted(changed.isAccepted());
    }
}

void TKtEdit::KeyPress(QChar& key) {
    if (OnKeyPress) {
        const TKeyPressEvent handler = OnKeyPress;
        handler(*this, key);
    }
    if (key == kCtrlA) {
        selectAll();
        key = kNoKey;
    }
}

}  // namespace vantelm
