#pragma once

#include <cstdint>
#include <string>

#include "platform/WinFile.h"

namespace vantelm {

// The create-file call, which first makes the missing folders of the path
// when the disposition may create the file; then "." and ".." in the path
// are resolved as text against the current folder. Never raises: a failure gives
// INVALID_HANDLE_VALUE with the last error set.
THandle CreateFileWithFolders(const std::string& fileName, uint32_t desiredAccess, uint32_t shareMode,
                              SECURITY_ATTRIBUTES* securityAttributes, uint32_t creationDisposition,
                              uint32_t flagsAndAttributes, THandle templateFile);

// True when the folder exists afterwards; makes missing parents outermost first.
bool CreateFolderPath(const std::string& folder);

}  // namespace vantelm
