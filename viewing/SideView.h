// One record shown on its own, as the browser's preview shows it: nothing
// to compare it with, so nothing is marked.
#pragma once

#include <string>
#include <vector>

#include "viewing/EntryRef.h"
#include "viewing/RecordSide.h"

namespace vantelm {

struct TSideView {
    TRecordSide Side;
    TRecordViewKind Kind = TRecordViewKind::Binary;
    // A text's lines, each kept; the side's content cut to what is shown.
    std::vector<TTextDiffLine> Lines;
};

// The display that shows side, and for a text its lines.
TSideView ViewSide(TRecordSide side);

// The entry ref names in the archive at path, as ViewSide shows it. A
// sprite takes its palette from the bitmaps archive at palettesPath (none:
// a grey ramp); notes tell where it came from. Raises when the entry is gone.
TSideView ReadEntryView(const std::string& path, const TEntryRef& ref, const std::string& palettesPath,
                        std::vector<std::string>& notes);

}  // namespace vantelm
