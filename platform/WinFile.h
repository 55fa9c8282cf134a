// Files with the create-file semantics of the desktop platform: access
// rights, share modes that really exclude other opens (between processes
// and between two opens in one process), creation dispositions, the invalid
// handle and a per-thread last error code with its system text.
//
// Error codes are the system's errno values; a sharing conflict is reported
// as ERROR_SHARING_VIOLATION, whose text says that the file is in use.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>

namespace vantelm {

using THandle = intptr_t;
inline constexpr THandle INVALID_HANDLE_VALUE = -1;

inline constexpr uint32_t GENERIC_READ = 0x80000000u;
inline constexpr uint32_t GENERIC_WRITE = 0x40000000u;

inline constexpr uint32_t FILE_SHARE_READ = 0x1;
inline constexpr uint32_t FILE_SHARE_WRITE = 0x2;
inline constexpr uint32_t FILE_SHARE_DELETE = 0x4;

inline constexpr uint32_t CREATE_NEW = 1;
inline constexpr uint32_t CREATE_ALWAYS = 2;
inline constexpr uint32_t OPEN_EXISTING = 3;
inline constexpr uint32_t OPEN_ALWAYS = 4;
inline constexpr uint32_t TRUNCATE_EXISTING = 5;

inline constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;

inline constexpr uint32_t ERROR_SUCCESS = 0;
inline constexpr uint32_t ERROR_SHARING_VIOLATION = EBUSY;

struct SECURITY_ATTRIBUTES;  // accepted for the signature's sake; always none

THandle CreateFileA(const char* fileName, uint32_t desiredAccess, uint32_t shareMode,
                    SECURITY_ATTRIBUTES* securityAttributes, uint32_t creationDisposition, uint32_t flagsAndAttributes,
                    THandle templateFile);
bool CloseHandle(THandle handle);

uint32_t GetLastError();
void SetLastError(uint32_t code);
// The system's text for an error code.
std::string SysErrorMessage(uint32_t code);

// Positional I/O on a handle; -1 on failure with the last error set.
// A read past the end delivers what is there (possibly 0 bytes).
int64_t FileReadAt(THandle handle, int64_t position, void* buffer, int64_t count);
int64_t FileWriteAt(THandle handle, int64_t position, const void* buffer, int64_t count);

// Copies up to count bytes from one file to another inside the system,
// without passing them through this process. Answers how many it copied:
// fewer (0 included) when the system cannot copy between these files or a
// failure stops it, and then the caller copies the rest through a buffer,
// which reports any failure as a write of its own.
int64_t FileCopyAt(THandle from, int64_t fromPosition, THandle to, int64_t toPosition, int64_t count);
int64_t FileSizeOf(THandle handle);
bool FileSetSize(THandle handle, int64_t size);
// Waits until what was written to the file is on its device (fsync).
bool FlushFileBuffers(THandle handle);
// Takes room on the device for the file's first size bytes, growing it to
// that size: writes into room already taken go faster. Only a hint: where
// the system cannot (or the device is full) nothing happens, and the
// writes find out for themselves.
void FileReserve(THandle handle, int64_t size);

// A single folder; fails when its parent is missing.
bool CreateDirectoryA(const char* path);

}  // namespace vantelm
