// System helpers shared by both programs: operating-system errors, files
// with their folders, stream copying, the replacing stream and file stamps.
#pragma once

#include "support/CopyStreamData.h"
#include "support/FileAge.h"
#include "support/FileWithFolders.h"
#include "support/ReplaceStream.h"
#include "support/SystemError.h"
