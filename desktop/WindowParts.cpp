#include "desktop/WindowParts.h"

#include <QFile>
#include <QLineEdit>

#include "controls/KtSpeedButton.h"
#include "desktop/FolderGlyph.h"

namespace vantelm {

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString PathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

void ReplaceTextAsTyped(QLineEdit& edit, const QString& text) {
    edit.selectAll();
    edit.insert(text);
}

TKtSpeedButton* MakeFolderButton(QWidget* parent, const char* name, const QString& accessibleName) {
    TKtSpeedButton* button = Named(new TKtSpeedButton(parent), name);
    button->SetFlat(true);
    button->SetGlyph(FolderGlyph());
    // The designed tab orders leave the glyph buttons out.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(accessibleName);
    return button;
}

QKeySequence FirstButtonKeys() { return QKeySequence(Qt::CTRL | Qt::Key_O); }

QKeySequence SecondButtonKeys() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O); }

void GiveShortcut(TKtSpeedButton& button, const QKeySequence& keys) {
    // The button's own shortcut, not a window action: it is what the button's
    // accessible press action reports as its key binding.
    button.setShortcut(keys);
    button.setToolTip(WithShortcutText(button.toolTip(), button));
}

QString WithShortcutText(const QString& text, const TKtSpeedButton& button) {
    if (button.shortcut().isEmpty()) return text;
    const QString keys = QStringLiteral(" (%1)").arg(button.shortcut().toString(QKeySequence::NativeText));
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    return lineEnd < 0 ? text + keys : text.left(lineEnd) + keys + text.mid(lineEnd);
}

}  // namespace vantelm
