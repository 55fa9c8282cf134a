// Opening an archive file as the kind its extension chooses.
#pragma once

#include <memory>
#include <string>

#include "archive/kinds/KtArchive.h"
#include "archive/records/RecordKind.h"

namespace vantelm {

// The archive at path, loaded, of the kind its extension names in the table
// of archive kinds (archive/kinds/ArchiveKinds.h): ".snd" SND,
// ".vid" VID (ASCII letters in either case), anything else LOD.
std::unique_ptr<TKtQvArchive> OpenByExtension(const std::string& path, TKtVariant variant);

// A new, empty object of the kind, not loaded.
std::unique_ptr<TKtQvArchive> NewArchiveOf(TKtArchiveFamily family, TKtVariant variant);

// The same for code that only reads: the file stays open, shared for
// reading only, until the object goes, and its stored data is read through
// the handle its table was read through (TKtQvFiles::KeepReadHandle), so
// what is read always belongs to that table.
std::unique_ptr<TKtQvArchive> OpenToRead(const std::string& path, TKtVariant variant);

}  // namespace vantelm
