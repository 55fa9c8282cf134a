// The archive dialogs of both programs: the same filter list, and the open
// dialog's default extension following the filter the user picks.
#pragma once

#include "desktop/FileDialog.h"

namespace vantelm {

// The default extension of the filter the user picked, from the table of
// archive kinds: ".snd" for filter 3, ".vid" for 4, ".kyr" for 5, ".lod"
// for any other.
QString DefaultExtForFilter(int filterIndex);

// Titled "Open", default extension ".lod", the archive filters and all
// files; the first filter also offers files that start as LOD archives
// do. The window's type-change handler sets the default extension by
// DefaultExtForFilter.
void MakeArchiveOpenDialog(TFileDialog& dialog);

// Titled "Save As", default extension ".lod", the archive filters.
void MakeArchiveSaveDialog(TFileDialog& dialog);

}  // namespace vantelm
