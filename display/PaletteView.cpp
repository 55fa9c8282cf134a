/*
 * Paints a palette as a grid of swatches and finds the entry under the pointer for its tooltip.
 * Entry i sits in column i % FColumns and row i / FColumns, and its colour is the three bytes from
 * i * 3. The size hint, the hit test and the painting each work out this grid for themselves, so a
 * change to one must be made in all three.
 */
#include "display/PaletteView.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace vantelm {

TPaletteView::TPaletteView(int columns, int cell, QWidget* parent) : QWidget(parent), FColumns(columns), FCell(cell) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TPaletteView::SetPalette(const TKtRgbPalette& palette, const std::array<bool, 256>& marks) {
    FPalette = palette;
    FMarks = marks;
    update();
}

// At least one swatch remains, and no index runs past the 256 marks. The size policy is fixed, so
// the layout must be told that the hint has changed.
void TPaletteView::SetShownEntries(int count) {
    FShown = std::clamp(count, 1, 256);
    updateGeometry();
    update();
}

// Rounds the rows up: 20 entries in 16 columns of 10 pixels give 160 x 20, while 5 entries give 50
// x 10.
QSize TPaletteView::sizeHint() const {
    return {std::min(FShown, FColumns) * FCell, ((FShown + FColumns - 1) / FColumns) * FCell};
}

// Negative points are refused first because division rounds towards zero and would put them in row
// or column 0. An x past the last column would otherwise count as the start of the next row. With
// 16 columns of 10 pixels and 20 entries shown, (35, 12) is entry 19 and (45, 12) is none.
int TPaletteView::EntryAt(const QPoint& point) const {
    if (point.x() < 0 || point.y() < 0 || point.x() >= FColumns * FCell) return -1;
    const int entry = (point.y() / FCell) * FColumns + point.x() / FCell;
    return entry < FShown ? entry : -1;
}

bool TPaletteView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int entry = EntryAt(help->pos());
    if (entry < 0) {
        // Off the swatches the widget's own tooltip applies; when that is empty, showText hides a
        // swatch's tip still on screen.
        QToolTip::showText(help->globalPos(), toolTip(), this);
        return true;
    }
    QToolTip::showText(help->globalPos(), EntryText(entry), this, QRect(), 10000);
    return true;
}

QString TPaletteView::EntryText(int entry) const {
    const size_t at = static_cast<size_t>(std::clamp(entry, 0, 255)) * 3;
    const int red = FPalette[at], green = FPalette[at + 1], blue = FPalette[at + 2];
    QString text = QStringLiteral("Entry %1: red %2, green %3, blue %4 (#%5)")
                       .arg(entry)
                       .arg(red)
                       .arg(green)
                       .arg(blue)
                       .arg(QColor(red, green, blue).name().mid(1).toUpper());
    if (FMarks[at / 3]) text += QStringLiteral("; differs from the other side");
    return text;
}

void TPaletteView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gaps between the swatches: behind whole rows, and behind the
    // part of the last row that has swatches.
    const int fullRows = FShown / FColumns;
    // With 20 entries in 16 columns of 10 pixels this fills 160 x 10, and the next call 40 x 10
    // below it. When the last row is full, the second rectangle has no width and paints nothing.
    painter.fillRect(QRect(0, 0, FColumns * FCell, fullRows * FCell), Qt::black);
    painter.fillRect(QRect(0, fullRows * FCell, (FShown % FColumns) * FCell, FCell), Qt::black);
    for (int i = 0; i < FShown; ++i) {
        const QRect cell((i % FColumns) * FCell, (i / FColumns) * FCell, FCell - 1, FCell - 1);
        const size_t at = static_cast<size_t>(i) * 3;
        painter.fillRect(cell, QColor(FPalette[at], FPalette[at + 1], FPalette[at + 2]));
        if (!FMarks[static_cast<size_t>(i)]) continue;
        // White inside black: one of the two stands out on any colour.
        painter.setPen(QPen(Qt::black, 1));
        // An outline one pixel wide reaches one pixel beyond its rectangle's width and height,
        // hence the -1 to stay inside the swatch.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
        // Larger swatches are also crossed out, a white line over a wider black one; smaller ones
        // keep just the outline.
        if (FCell >= 12) {
            painter.setPen(QPen(Qt::black, 2));
            painter.drawLine(cell.topLeft() + QPoint(3, 3), cell.bottomRight() - QPoint(3, 3));
            painter.drawLine(cell.topRight() + QPoint(-3, 3), cell.bottomLeft() + QPoint(3, -3));
            painter.setPen(QPen(Qt::white, 1));
            painter.drawLine(cell.topLeft() + QPoint(3, 3), cell.bottomRight() - QPoint(3, 3));
            painter.drawLine(cell.topRight() + QPoint(-3, 3), cell.bottomLeft() + QPoint(3, -3));
        }
    }
}

}  // namespace vantelm
