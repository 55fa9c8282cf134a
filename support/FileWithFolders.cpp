/*
 * Opens a file after making the folders on its path, if the disposition can create the file at
 * all. The path is settled first, then its folders are made from the outermost inwards, and only
 * then is the file opened; a failure at any step ends the work, and folders already made stay.
 */
#include "support/FileWithFolders.h"

#include "platform/Paths.h"

namespace vantelm {

bool CreateFolderPath(const std::string& folder) {
    if (folder.empty() || DirectoryExists(folder)) return true;
    const std::string parent = ExtractFilePath(ExcludeTrailingPathDelimiter(ExpandFileName(folder)));
    // A folder that is its own parent ends the recursion.
    if (parent == folder) return true;
    if (!CreateFolderPath(parent)) return false;
    return CreateDirectoryA(folder.c_str());
}

std::string PathToCreate(const std::string& fileName) {
    const std::string folder = ExtractFilePath(fileName);
    if (folder.empty() || DirectoryExists(folder)) return fileName;
    return ExpandFileName(fileName);
}

THandle CreateFileWithFolders(const std::string& fileName, uint32_t desiredAccess, uint32_t shareMode,
                              SECURITY_ATTRIBUTES* securityAttributes, uint32_t creationDisposition,
                              uint32_t flagsAndAttributes, THandle templateFile) {
    const bool mayCreate =
        creationDisposition == CREATE_NEW || creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS;
    // The other dispositions need an existing file, so a missing folder is left to fail in the
    // open itself.
    if (!mayCreate)
        return CreateFileA(fileName.c_str(), desiredAccess, shareMode, securityAttributes, creationDisposition,
                           flagsAndAttributes, templateFile);
    // Settled once, so that the folders made and the file opened belong to the same path.
    const std::string path = PathToCreate(fileName);
    if (!CreateFolderPath(ExtractFilePath(path))) return INVALID_HANDLE_VALUE;
    return CreateFileA(path.c_str(), desiredAccess, shareMode, securityAttributes, creationDisposition,
                       flagsAndAttributes, templateFile);
}

}  // namespace vantelm
