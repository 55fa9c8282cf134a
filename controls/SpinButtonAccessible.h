// What assistive tools see of a spin button's arrows: a button whose press
// action steps once, as a single click would, without starting the repeat
// cycle (a programmatic click sends no mouse press, so the plain button
// interface would do nothing).
#pragma once

namespace vantelm {

// Registers the interface with Qt once; later calls do nothing.
void InstallSpinButtonAccessibility();

}  // namespace vantelm
