// The warning for an empty archive that reads back as something else than
// the archive it was made from: its header cannot carry everything.
#pragma once

#include <ostream>
#include <string>

#include "archive/kinds/KtArchive.h"

namespace vantelm::cli {

// model: the archive it was made like, or the archive itself before its
// last files were deleted (modelPath empty).
void WarnWhenReadBackDiffers(const TKtQvArchive& model, const std::string& modelPath, const std::string& path,
                             std::ostream& err);

}  // namespace vantelm::cli
