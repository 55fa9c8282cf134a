// The window's message loop, run from inside a long comparison or export.
#pragma once

#include <functional>

#include "deltascan/RunHost.h"

namespace vantelm {

class TWindowPump : public TMessagePump {
public:
    explicit TWindowPump(std::function<bool()> terminated) : FTerminated(std::move(terminated)) {}

    // Every handler run from here catches its own errors and shows them, so
    // nothing comes back into the running comparison.
    void ProcessMessages() override;
    bool Terminated() const override { return FTerminated(); }

private:
    std::function<bool()> FTerminated;
};

}  // namespace vantelm
