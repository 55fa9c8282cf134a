// The system's default beep, for refused input. Replaceable, so that tests
// can count beeps instead of hearing them.
#pragma once

#include <functional>

namespace vantelm {

using TBeepHook = std::function<void()>;

void Beep();

// Installs hook (an empty one restores the system's beep) and returns the
// one it replaces.
TBeepHook SetBeepHook(TBeepHook hook);

}  // namespace vantelm
