// The pace of a held spin button: after the first pause it steps every
// RepeatPause milliseconds, faster with the square of how far the cursor has
// been dragged beyond the held button. Past about 100 steps a second the
// timer stays at 15 ms and each tick takes several steps at once.
#pragma once

#include <cstdint>

namespace vantelm {

enum class TSpinDirection { Up, Down };

// The steps per RepeatPause for a cursor d pixels below the held button's
// top. A SpinFactor above 0 is the distance per speed level; 0 or less
// switches distance spinning off, so that only the cursor over the held
// button steps. 0 means no step.
int64_t SpinRate(TSpinDirection direction, int d, int buttonHeight, int spinFactor, bool mouseInside);

struct TRepeatPace {
    uint32_t Interval = 0;
    // The steps of a tick beyond the first.
    int Tag = 0;
};

// The timer's next interval and tag for a rate above 0.
TRepeatPace RepeatPace(int64_t rate, int repeatPause);

}  // namespace vantelm
