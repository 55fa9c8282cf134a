// Filter lists written as the programs keep them ("description|*.a;*.b|...")
// turned into the name filters of Qt's file dialog, and back to an index.
#pragma once

#include <QString>
#include <QStringList>

namespace vantelm {

// One Qt filter per pair: the description, a space, then the patterns in
// brackets separated by spaces ("Lod Archives (*.lod) (*.lod)"). Qt takes the
// patterns from the last bracketed part, split on spaces, so a semicolon list
// would match nothing; "*.*" becomes "*", which also matches names without a
// dot. With QFileDialog::HideNameFilterDetails Qt shows just the description.
// A trailing description without patterns is dropped.
QStringList QtNameFilters(const QString& filterText);

// The patterns of the filter at a 1-based position, as Qt matches them
// ("*.*" as "*"); none past the end.
QStringList FilterPatterns(const QString& filterText, int index);

// The 1-based position of a chosen filter, given either as the Qt filter or
// as the description a dialog shows for it; 0 when it is neither.
int FilterIndexOf(const QString& filterText, const QString& chosen);

}  // namespace vantelm
