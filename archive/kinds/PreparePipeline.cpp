/*
 * Sets a pipeline's default worker count to the usable cores.
 */
#include "archive/kinds/PreparePipeline.h"

#include "platform/Cores.h"

namespace vantelm {

size_t PreparingWorkers() { return UsableCores(); }

}  // namespace vantelm
