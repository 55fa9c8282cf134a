/*
 * Turns a cursor distance into steps per pause, and those into a timer interval and extra steps
 * per tick. A rate of 0 must not go on to RepeatPace, which divides by it.
 */
#include "controls/SpinRepeat.h"

#include <algorithm>
#include <limits>

namespace vantelm {
namespace {

constexpr int kFastInterval = 15;
constexpr int64_t kMostSteps = std::numeric_limits<int32_t>::max() - 1;

}  // namespace

int64_t SpinRate(TSpinDirection direction, int d, int buttonHeight, int spinFactor, bool mouseInside) {
    if (spinFactor <= 0) return d >= 0 && d < buttonHeight && mouseInside ? 1 : 0;
    int64_t k = 0;
    if (direction == TSpinDirection::Up) {
        // With a factor of 10, d = -25 gives k = 2 + 2 = 4 and a rate of 16. Beyond the opposite
        // edge k stays 0.
        if (d < 0)
            k = -static_cast<int64_t>(d) / spinFactor + 2;
        else if (d < buttonHeight)
            k = 1;
    } else {
        if (d >= buttonHeight)
            k = (static_cast<int64_t>(d) - buttonHeight) / spinFactor + 2;
        else if (d >= 0)
            k = 1;
    }
    return std::min(k * k, kMostSteps);
}

TRepeatPace RepeatPace(int64_t rate, int repeatPause) {
    // A pause of 0 would divide by zero below; the shortest real pause
    // stands in for it.
    const int64_t pause = std::max(repeatPause, 1);
    const int64_t q = pause / rate;
    if (q >= 10) return {static_cast<uint32_t>(q), 0};
    // Rounds to the nearest count: pause 100 and rate 16 give q = 6, so the tag is (240 + 50) /
    // 100 = 2.
    const int64_t tag = (rate * kFastInterval + pause / 2) / pause;
    return {kFastInterval, static_cast<int>(std::min(tag, kMostSteps))};
}

}  // namespace vantelm
