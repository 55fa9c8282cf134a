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

}  // namespace vantelm
