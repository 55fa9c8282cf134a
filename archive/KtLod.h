// The archive library: the container, its exceptions and helpers.
#pragma once

#include "archive/LodExceptions.h"
#include "archive/NameCompare.h"
#include "archive/QvFiles.h"
#include "archive/ReadExactly.h"
#include "archive/TableLayout.h"
#include "archive/Variant.h"
#include "archive/ZlibPack.h"
