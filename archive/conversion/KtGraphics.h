// The bitmap helpers the conversions of added files use: the bitmap object,
// loading, pixel copies, palettes, colour reduction and the smaller levels.
#pragma once

#include "archive/conversion/Bitmap.h"
#include "archive/conversion/BitmapLoad.h"
#include "archive/conversion/ColourReduction.h"
#include "archive/conversion/Levels.h"
#include "archive/conversion/Palette.h"
#include "archive/conversion/PixelCopy.h"
