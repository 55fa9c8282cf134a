#include "desktop/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace vantelm {

QIcon ProgramIcon(const QString& resourcePath) {
    QSvgRenderer svg(resourcePath);
    if (!svg.isValid()) return {};
    QIcon icon;
    // Drawn here rather than by an icon engine plugin, which a desktop may
    // lack: a pixmap for each size a title bar, a task bar or a switcher asks.
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace vantelm
