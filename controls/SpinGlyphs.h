// The spin buttons' default arrows: 7 by 5 pictures, black on white, looked
// up by resource name ("KTUPGLYPH", "KTDOWNGLYPH").
#pragma once

#include <QImage>
#include <QString>

namespace vantelm {

// The picture as stored, white included; a null image for an unknown name.
QImage LoadGlyphResource(const QString& name);

}  // namespace vantelm
