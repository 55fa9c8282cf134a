/*
 * Runs the spin button's own step or layout first, then has the owning edit step its value or,
 * unless a placement is under way, place the button.
 */
#include "controls/KtSpinEditButton.h"

#include "controls/KtSpinEdit.h"

namespace vantelm {

TKtSpinEditButton::TKtSpinEditButton(TKtSpinEdit& owner) : TKtSpinButton(&owner), FOwner(owner) {}

void TKtSpinEditButton::LayoutButtons() {
    TKtSpinButton::LayoutButtons();
    if (!InLayout && parentWidget() == &FOwner) FOwner.PlaceButton();
}

void TKtSpinEditButton::SpinUp(int count) {
    TKtSpinButton::SpinUp(count);
    FOwner.StepUp(count, true);
}

void TKtSpinEditButton::SpinDown(int count) {
    TKtSpinButton::SpinDown(count);
    FOwner.StepDown(count, true);
}

}  // namespace vantelm
