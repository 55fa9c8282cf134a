// What the image work built as a loadable module and the program that loads
// it agree on: the module's file name and its one exported entry point.
// The command line loads Qt only when it adds a bitmap this way
// (cli/ImagingModule.cpp); the module is built from archive/imaging/.
#pragma once

#include "archive/records/ImageWork.h"

#define VANTELM_IMAGING_MODULE_FILE "vantelm-imaging.so"
#define VANTELM_IMAGING_MODULE_ENTRY "VantelmImagingModule"

// The entry point answers the module's image work, which lives as long as
// the module stays loaded.
using TVantelmImagingModuleEntry = vantelm::TKtImageWork* (*)();
