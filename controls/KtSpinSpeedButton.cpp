/*
 * Makes an arrow button act through its spin button. A paint request goes to the owner together
 * with the button's state and a callback, through which the owner can have the default look drawn.
 * Presses and releases reach the base class first and the owner second.
 */
#include "controls/KtSpinSpeedButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/ApplicationErrors.h"
#include "controls/KtSpinButton.h"
#include "controls/SpinButtonAccessible.h"

namespace vantelm {

TKtSpinSpeedButton::TKtSpinSpeedButton(TKtSpinButton& owner) : TKtSpeedButton(&owner), FOwner(owner) {
    SetDrawFrame(true);
    // The spin button hands the focus to its edit; the arrows themselves
    // are never a Tab stop.
    setFocusPolicy(Qt::NoFocus);
    InstallSpinButtonAccessibility();
}

// Tells the direction by identity, comparing addresses with the owner's up button, so nothing
// about it is stored here.
bool TKtSpinSpeedButton::IsUpButton() const { return &FOwner.UpButton() == this; }

void TKtSpinSpeedButton::OwnDefaultPaint() {
    QPainter& canvas = *Canvas();
    // The owner shares this canvas, so its brush and pen are put back after the base class has
    // painted.
    const QBrush brush = canvas.brush();
    const QPen pen = canvas.pen();
    canvas.setBrush(QBrush(Qt::white));
    canvas.setPen(QPen(Qt::black));
    canvas.setFont(font());
    TKtSpeedButton::PaintButton();
    canvas.setBrush(brush);
    canvas.setPen(pen);
}

void TKtSpinSpeedButton::PaintButton() {
    FOwner.PaintChildButton(
        *this, [this] { OwnDefaultPaint(); }, FState, FMouseInControl, FMouseReallyInControl);
}

void TKtSpinSpeedButton::mousePressEvent(QMouseEvent* event) {
    TKtSpeedButton::mousePressEvent(event);
    Guarded([&] { FOwner.ButtonMouseDown(*this, event->button()); });
}

void TKtSpinSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    TKtSpeedButton::mouseReleaseEvent(event);
    Guarded([&] { FOwner.ButtonMouseUp(*this, event->button()); });
}

}  // namespace vantelm
