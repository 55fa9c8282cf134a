// How far the add of one file has got. Converting a large bitmap takes a
// while; the kind reports each step it finishes, so that whoever runs the
// add can show it moving. The command line draws it on its progress bar.
#pragma once

#include <cstdint>

namespace vantelm {

class TKtAddProgress {
public:
    virtual ~TKtAddProgress() = default;
    // Steps done of the current file's steps (0 < done < steps: the last
    // step ends with the add itself). Part of the work: it must not fail.
    virtual void FileStepDone(int32_t done, int32_t steps) noexcept = 0;
};

}  // namespace vantelm
