/*
 * Runs a line edit whose typed characters pass through KeyPress before the text changes.
 * keyPressEvent turns a press into a character, lets KeyPress and its handler change or drop it,
 * and then forwards the original event, a rebuilt one or nothing. CreateWnd, run at the first
 * polish, offers the text, read-only flag and widget settings to the create hook and takes its
 * changes back.
 */
#include "controls/KtEdit.h"

#include <QKeyEvent>

#include <optional>

#include "controls/KeyChar.h"

namespace vantelm {

namespace {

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
            // The remaining control codes stand for Ctrl with a letter: 3 gives Key_A + 2, which
            // is Ctrl+C.
            if (code >= 1 && code <= 26)
                return QKeyEvent(QEvent::KeyPress, Qt::Key_A + code - 1, Qt::ControlModifier, QString(key),
                                 typed.isAutoRepeat());
            break;
    }
    return QKeyEvent(QEvent::KeyPress, qtKey, typed.modifiers() & Qt::ShiftModifier, QString(key),
                     typed.isAutoRepeat());
}

}  // namespace

TKtEdit::TKtEdit(QWidget* parent) : TKtHookedWindow(parent) {}

void TKtEdit::WndProc(TKtMessage& message) {
    TKtHookedWindow::WndProc(message);
    Events.Notify(*this, message.Event);
}

void TKtEdit::CreateWnd() {
    TKtCreateParams params = WidgetCreateParams(*this, text(), QStringLiteral("TKtEdit"));
    if (isReadOnly()) params.Style |= ES_READONLY;
    CreateParams(params);
    // setText clears the undo history and the selection, so an unchanged caption is not written
    // back.
    if (params.Caption != text()) setText(params.Caption);
    setReadOnly((params.Style & ES_READONLY) != 0);
    ApplyCreateParams(*this, params);
}

void TKtEdit::keyPressEvent(QKeyEvent* event) {
    const std::optional<QChar> typed = KeyChar(*event);
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key = *typed;
    KeyPress(key);
    if (key == NoKey) {
        event->accept();
    } else if (key == *typed) {
        QLineEdit::keyPressEvent(event);
    } else {
        QKeyEvent changed = KeyEventFor(key, *event);
        QLineEdit::keyPressEvent(&changed);
        // Qt looks at the original event's flag, so the outcome of the rebuilt one is copied over.
        event->setAccepted(changed.isAccepted());
    }
}

void TKtEdit::KeyPress(QChar& key) {
    if (OnKeyPress) {
        const TKeyPressEvent handler = OnKeyPress;
        handler(*this, key);
    }
    // Tested after the handler, which can therefore swallow Ctrl+A or turn another key into it.
    if (key == CtrlA) {
        selectAll();
        key = NoKey;
    }
}

}  // namespace vantelm
