// The window's message loop, run from inside a long comparison or export.
#pragma once

#include <chrono>
#include <functional>

#include "comparison/RunHost.h"

namespace vantelm {

class TWindowPump : public TMessagePump {
public:
    explicit TWindowPump(std::function<bool()> terminated) : FTerminated(std::move(terminated)) {}

    // Handles what is pending, unless it did so less than kInterval ago: small
    // files take microseconds each, and asking the event loop after every one
    // of them would cost more than the comparison itself while a person sees
    // no difference. A file that takes longer than kInterval is followed by
    // the loop every time. Every handler run from here catches its own errors
    // and shows them, so nothing comes back into the running comparison.
    void ProcessMessages() override;
    bool Terminated() const override { return FTerminated(); }

    static constexpr std::chrono::milliseconds kInterval{16};

private:
    std::function<bool()> FTerminated;
    std::chrono::steady_clock::time_point FLastPumped{};
};

}  // namespace vantelm
