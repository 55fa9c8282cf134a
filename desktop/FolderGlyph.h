// The glyph on the windows' browse buttons.
#pragma once

#include <QPixmap>

namespace vantelm {

// 16 by 16: a yellow folder with a blue arrow pointing into it, its magenta
// pixels transparent.
QPixmap FolderGlyph();

}  // namespace vantelm
