// Whether the entries of one archive belong in another: the same kind of
// archive, and for LOD archives the same table layout and directory.
#pragma once

#include <string>

#include "archive/common/LodExceptions.h"
#include "archive/kinds/KtArchive.h"

namespace vantelm {

// "a LOD archive, version QVVI, directory bitmaps", "a LOD archive (old
// style)", "an SND archive", "a VID archive".
std::string KindDescription(const TKtQvArchive& archive);
// Of one kind: the same archive kind and, for LOD archives, the same
// version row (old style counting as one).
bool SameKind(const TKtQvArchive& a, const TKtQvArchive& b);

// Two LOD archives whose tables agree but whose directories (or header
// styles) do not: the game reads their entries as different things, but
// one who knows may copy them all the same.
class EKtOtherDirectory : public EKtLodException {
public:
    using EKtLodException::EKtLodException;
};

// Raises, naming both, unless source's stored entries can be copied into
// target as they are: the same kind of archive with the same name width
// and entry size (EKtLodException), and for LOD archives the same version
// row unless anyRow (EKtOtherDirectory).
void CheckEntriesFit(const TKtQvArchive& source, const TKtQvArchive& target, bool anyRow);

}  // namespace vantelm
