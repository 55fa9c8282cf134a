#include "support/FileWithFolders.h"

#include "platform/Paths.h"

namespace vantelm {

bool CreateFolderPath(const std::string& folder) {
    if (folder.empty() || DirectoryExists(folder)) return true;
    const std::string parent = ExtractFilePath(ExcludeTrailingPathDelimiter(ExpandFileName(folder)));
    if (parent == folder) return true;
    if (!CreateFolderPath(parent)) return false;
    return CreateDirectoryA(folder.c_str());
}

THandle CreateFileWithFolders(const std::string& fileName, uint32_t desiredAccess, uint32_t shareMode,
                              SECURITY_ATTRIBUTES* securityAttributes, uint32_t creationDisposition,
                              uint32_t flagsAndAttributes, THandle templateFile) {
    const bool mayCreate = creationDisposition == CREATE_NEW || creationDisposition == CREATE_ALWAYS ||
                           creationDisposition == OPEN_ALWAYS;
    if (!mayCreate)
        return CreateFileA(fileName.c_str(), desiredAccess, shareMode, securityAttributes,
                           creationDisposition, flagsAndAttributes, templateFile);
    // The folders are made with ".." taken as text, as Windows takes it. The
    // system would take "missing/.." as a step into a folder that is not
    // there, so the file is created at the same resolved path the folders
    // were made for.
    const std::string path = fileName.empty() ? fileName : ExpandFileName(fileName);
    if (!CreateFolderPath(ExtractFilePath(path))) return INVALID_HANDLE_VALUE;
    return CreateFileA(path.c_str(), desiredAccess, shareMode, securityAttributes, creationDisposition,
                       flagsAndAttributes, templateFile);
}

}  // namespace vantelm
