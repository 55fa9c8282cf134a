// The archive library: the container, its exceptions and helpers.
#pragma once

#include "archive/common/LodExceptions.h"
#include "archive/container/NameCompare.h"
#include "archive/container/QvFiles.h"
#include "archive/common/ReadExactly.h"
#include "archive/container/TableLayout.h"
#include "archive/common/Variant.h"
#include "archive/common/ZlibPack.h"
