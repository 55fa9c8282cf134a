// One of the two buttons of a spin button. It draws itself through its spin
// button (which supplies the default arrows and the themed look) and tells
// it about presses and releases, which run the repeat cycle.
#pragma once

#include "controls/KtSpeedButton.h"

namespace vantelm {

class TKtSpinButton;

class TKtSpinSpeedButton : public TKtSpeedButton {
    Q_OBJECT

public:
    explicit TKtSpinSpeedButton(TKtSpinButton& owner);

    TKtSpinButton& SpinButton() const { return FOwner; }
    bool IsUpButton() const;

    // The button's own look with its own brush and pen, whatever the spin
    // button's paint has done to the canvas.
    void OwnDefaultPaint();

protected:
    void PaintButton() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TKtSpinButton& FOwner;
};

}  // namespace vantelm
