// Copying an entry from one archive into another as it is stored: nothing
// unpacked or converted, a packed entry staying packed with its unpacked
// size. The mod archive export and the merge copy this way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/container/QvFiles.h"

namespace vantelm {

struct TKtStoredForm {
    int32_t Size = 0;
    int32_t UnpackedSize = -1;  // -1: not packed by the table
};

// Read before the entry's data is opened: a size hook may read through the
// archive's one kept handle and move it.
TKtStoredForm StoredFormOf(TKtQvFiles& files, int32_t index);

// Adds data, standing at the stored bytes of an entry of that form, to
// target as name (adding or replacing). Answers the index.
int32_t AddStored(TKtQvFiles& target, const std::string& name, TStream& data, const TKtStoredForm& form);

class TKtQvArchive;

// Copies the files at these indexes of source, in this order, into target,
// a new archive that nothing was added to yet: what AddStored of each in
// turn makes, written as TKtQvFiles::FillNew writes it. afterEach runs
// after each file and answers false to stop there. Answers false, having
// written nothing, when the files must be added one by one instead.
bool FillWithStored(TKtQvFiles& target, TKtQvArchive& source, const std::vector<int32_t>& indexes,
                    const std::function<bool()>& afterEach);

}  // namespace vantelm
