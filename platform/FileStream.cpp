/*
 * Reads, writes and copies go through the handle at an offset the stream keeps itself, and each
 * moves that offset on by the bytes really transferred. Seeking therefore changes a number and
 * asks the system only for the size. A failed write answers 0 and leaves the system's code behind,
 * which RaiseWriteError turns into the exception and clears; SetSize and Flush raise it at once.
 */
#include "platform/FileStream.h"

#include <cerrno>

#include "platform/Exceptions.h"
#include "platform/Paths.h"

namespace vantelm {

TFileStream::TFileStream(THandle handle, std::string path) : FHandle(handle), FPath(std::move(path)) {}

namespace {

// The share bits of a mode; a mode without any gets the fallback.
uint32_t ShareOf(uint16_t mode, uint32_t fallback) {
    // fmCreate is 0xFF00 and has none of these bits, so alone it takes the fallback; fmCreate |
    // fmShareDenyWrite is 0xFF20, which leaves 0x20 and lets others read.
    switch (mode & 0xF0) {
        case fmShareExclusive: return 0;
        case fmShareDenyWrite: return FILE_SHARE_READ;
        case 0x30: return FILE_SHARE_WRITE;  // deny read
        case fmShareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
        default: return fallback;
    }
}

THandle OpenByMode(const std::string& fileName, uint16_t mode) {
    // fmCreate carries share bits like any other mode (fmCreate | fmShareDenyWrite);
    // on its own it keeps the new file to itself.
    if ((mode & fmCreate) == fmCreate)
        return CreateFileA(fileName.c_str(), GENERIC_READ | GENERIC_WRITE, ShareOf(mode, 0), nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, INVALID_HANDLE_VALUE);
    // The low two bits choose the access; 0 and 3 match neither test below and stay read-only.
    uint32_t access = GENERIC_READ;
    if ((mode & 3) == fmOpenWrite) access = GENERIC_WRITE;
    if ((mode & 3) == fmOpenReadWrite) access = GENERIC_READ | GENERIC_WRITE;
    return CreateFileA(fileName.c_str(), access, ShareOf(mode, FILE_SHARE_READ | FILE_SHARE_WRITE), nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, INVALID_HANDLE_VALUE);
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, uint16_t mode)
    : FHandle(OpenByMode(fileName, mode)), FPath(fileName) {
    if (FHandle == INVALID_HANDLE_VALUE) throw EFOpenError(ExpandFileName(fileName), SysErrorMessage(GetLastError()));
}

TFileStream::~TFileStream() {
    if (FHandle != INVALID_HANDLE_VALUE) CloseHandle(FHandle);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    if (count <= 0) return 0;
    const int64_t got = FileReadAt(FHandle, FPosition, buffer, count);
    // End of file and a failed read both answer 0 and leave the position alone.
    if (got <= 0) return 0;
    FPosition += got;
    return got;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    const int64_t put = FileWriteAt(FHandle, FPosition, buffer, count);
    if (put <= 0) {
        FWriteErrorCode = GetLastError();
        return 0;
    }
    FPosition += put;
    return put;
}

int64_t TFileStream::CopyFrom(TFileStream& source, int64_t count) {
    if (count <= 0) return 0;
    const int64_t copied = FileCopyAt(source.FHandle, source.FPosition, FHandle, FPosition, count);
    source.FPosition += copied;
    FPosition += copied;
    return copied;
}

// The result is not range-checked: it may lie before the start or past the end. In a file of 100
// bytes, End with -10 gives 90.
int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    switch (origin) {
        case TSeekOrigin::Beginning: FPosition = offset; break;
        case TSeekOrigin::Current: FPosition += offset; break;
        case TSeekOrigin::End: FPosition = Size() + offset; break;
    }
    return FPosition;
}

int64_t TFileStream::Size() {
    const int64_t size = FileSizeOf(FHandle);
    return size < 0 ? 0 : size;
}

// The position stays where it was, so after shrinking it can lie past the new end.
void TFileStream::SetSize(int64_t newSize) {
    if (newSize < 0) {
        FWriteErrorCode = EINVAL;
        RaiseWriteError();
    }
    if (!FileSetSize(FHandle, newSize)) {
        FWriteErrorCode = GetLastError();
        RaiseWriteError();
    }
}

void TFileStream::Flush() {
    if (!FlushFileBuffers(FHandle)) {
        FWriteErrorCode = GetLastError();
        RaiseWriteError();
    }
}

void TFileStream::RaiseWriteError() {
    // A write before the file's start fails before the system is asked.
    const uint32_t code = FWriteErrorCode != 0 ? FWriteErrorCode : EINVAL;
    // Cleared so that a later failure without a code of its own does not repeat this reason.
    FWriteErrorCode = 0;
    const std::string reason = SysErrorMessage(code);
    if (FPath.empty()) throw EWriteError("Stream write error: " + reason);
    throw EWriteError(FormatText("Cannot write \"%s\": %s", FPath.c_str(), reason.c_str()));
}

}  // namespace vantelm
