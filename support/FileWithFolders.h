// Creating a file together with the folders its path lacks.
#pragma once

#include <cstdint>
#include <string>

#include "platform/WinFile.h"

namespace vantelm {

// The create-file call, which first makes the missing folders of the path
// when the disposition may create the file; it then goes to PathToCreate.
// Never raises: a failure gives INVALID_HANDLE_VALUE with the last error set.
THandle CreateFileWithFolders(const std::string& fileName, uint32_t desiredAccess, uint32_t shareMode,
                              SECURITY_ATTRIBUTES* securityAttributes, uint32_t creationDisposition,
                              uint32_t flagsAndAttributes, THandle templateFile);

// Where a create call with this path goes. While the path's folder exists
// that is the path as given, the file a plain open reaches too. Otherwise
// "." and ".." are resolved as text against the current folder, as Windows
// resolves them: the system cannot step back out of a folder that is not
// there yet, and the folders are made for the resolved path.
std::string PathToCreate(const std::string& fileName);

// True when the folder exists afterwards; makes missing parents outermost first.
bool CreateFolderPath(const std::string& folder);

}  // namespace vantelm
