// Small pieces both main windows are built from: controls named as
// designed, handlers that report their errors, paths as the file system's
// bytes, and the flat folder buttons beside the path edits.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <string>

#include "controls/ApplicationErrors.h"

class QLineEdit;
class QWidget;

namespace vantelm {

class TKtSpeedButton;

// The designed control name becomes the object name, so tests find it.
template <class T>
T* Named(T* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Runs handler on every emission of signal; an error reaches the error box.
template <class Window, class Sender, class Signal>
void ConnectGuarded(Window* window, Sender* sender, Signal signal, void (Window::*handler)()) {
    QObject::connect(sender, signal, window, [window, handler] { Guarded([&] { (window->*handler)(); }); });
}

// Paths go to the archive library and the settings file as the file
// system's bytes.
std::string PathBytes(const QString& path);
QString PathText(const std::string& path);

// The edit's whole text becomes text as if the user had typed it: the edit
// reports the change and can undo it.
void ReplaceTextAsTyped(QLineEdit& edit, const QString& text);

// A flat button with the folder glyph that takes no focus; what it is for
// is its accessible name.
TKtSpeedButton* MakeFolderButton(QWidget* parent, const char* name, const QString& accessibleName);

// The keys that press a window's first and second glyph button: the
// buttons take no focus, so the keyboard reaches them only this way.
QKeySequence FirstButtonKeys();
QKeySequence SecondButtonKeys();

// The button is pressed by keys, which accessibility tools read as its key
// binding, and its tooltip names them.
void GiveShortcut(TKtSpeedButton& button, const QKeySequence& keys);
// A tooltip's text with the button's keys after its first line:
// "Browse for the archive (Ctrl+O)".
QString WithShortcutText(const QString& text, const TKtSpeedButton& button);

}  // namespace vantelm
