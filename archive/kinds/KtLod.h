// The archive library: the container, the archive kinds, their exceptions
// and helpers.
#pragma once

#include "archive/common/LodExceptions.h"
#include "archive/common/ReadExactly.h"
#include "archive/common/Variant.h"
#include "archive/common/ZlibPack.h"
#include "archive/container/NameCompare.h"
#include "archive/container/QvFiles.h"
#include "archive/container/TableLayout.h"
#include "archive/kinds/FrameSizeSums.h"
#include "archive/kinds/KtArchive.h"
#include "archive/kinds/LodBase.h"
#include "archive/kinds/LodTypes.h"
#include "archive/kinds/SndBase.h"
#include "archive/kinds/VidBase.h"
#include "archive/kinds/VideoSize.h"
