// The command line's image work: the module vantelm-imaging.so, loaded the
// first time a command adds a bitmap, so that every other command starts
// without Qt. It is looked for beside the program (the build folder) and in
// the library folder of an installed copy.
#pragma once

#include "archive/records/ImageWork.h"

namespace vantelm::cli {

// The module's work, loaded on the first call; a TKtImageWorkSource. Fails
// with a message naming the files looked for when the module is missing or
// does not load.
TKtImageWork& LoadImagingModule();

// The module's work once loaded; none before.
const TKtImageWork* LoadedImagingModule();

}  // namespace vantelm::cli
