// The bitmap helpers the conversions of added files use: the bitmap object,
// loading, pixel copies, palettes, colour reduction and the smaller levels.
#pragma once

#include "archive/imaging/Bitmap.h"
#include "archive/imaging/BitmapLoad.h"
#include "archive/imaging/ColourReduction.h"
#include "archive/imaging/Levels.h"
#include "archive/imaging/Palette.h"
#include "archive/imaging/PixelCopy.h"
