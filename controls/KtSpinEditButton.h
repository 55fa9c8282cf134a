// The spin button embedded in a spin edit: its steps step the edit's value,
// and laying it out places it at the edit's right edge.
#pragma once

#include "controls/KtSpinButton.h"

namespace vantelm {

class TKtSpinEdit;

class TKtSpinEditButton : public TKtSpinButton {
    Q_OBJECT

public:
    explicit TKtSpinEditButton(TKtSpinEdit& owner);

    // Set while the edit places the button, so that the layout does not ask
    // for a placement again.
    bool InLayout = false;

    void LayoutButtons() override;
    void SpinUp(int count) override;
    void SpinDown(int count) override;

private:
    TKtSpinEdit& FOwner;
};

}  // namespace vantelm
