// A stream on an operating-system file handle, which it owns and closes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Stream.h"
#include "platform/WinFile.h"

namespace vantelm {

// Open modes for opening by name: access in the low bits, sharing above.
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareExclusive = 0x0010;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;
inline constexpr uint16_t fmShareDenyNone = 0x0040;
inline constexpr uint16_t fmCreate = 0xFF00;

class TFileStream : public TStream {
public:
    // Takes ownership of an open handle; path names the file in write errors.
    explicit TFileStream(THandle handle, std::string path = {});
    // Opens a file by name; raises EFOpenError ("Cannot open file ...").
    TFileStream(const std::string& fileName, uint16_t mode);
    ~TFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    void SetSize(int64_t newSize) override;

    THandle Handle() const { return FHandle; }
    // Waits until what was written is on the device, so that a power loss
    // cannot take it back; a failure is a write error.
    void Flush();
    // Takes room on the device for the first size bytes (FileReserve).
    void Reserve(int64_t size) { FileReserve(FHandle, size); }
    // Copies up to count bytes from source's position to this stream's, in
    // the system (FileCopyAt), moving both positions on; answers how many.
    int64_t CopyFrom(TFileStream& source, int64_t count);

protected:
    // "Cannot write "PATH": REASON", the system's reason for the failure.
    [[noreturn]] void RaiseWriteError() override;

private:
    THandle FHandle;
    std::string FPath;
    int64_t FPosition = 0;
    uint32_t FWriteErrorCode = 0;  // the system's code for the last failed write
};

}  // namespace vantelm
