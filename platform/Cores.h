// How many cores this process may keep busy at once: the ones its CPU
// affinity allows (taskset -c 0,1 gives 2), not every core of the machine.
#pragma once

namespace vantelm {

// At least 1.
unsigned UsableCores();

}  // namespace vantelm
