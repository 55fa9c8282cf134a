// The abstract byte stream: 64-bit size and position, read, write and seek.
// Positions are plain numbers: a stream may be positioned anywhere, and a
// read outside its bytes delivers nothing.
#pragma once

#include <cstdint>

namespace vantelm {

enum class TSeekOrigin { Beginning, Current, End };

class TStream {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    // Read up to count bytes; answers how many arrived (0 for count < 1).
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    // Write up to count bytes; answers how many were taken.
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // Move the position; answers the new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    virtual int64_t Size();
    virtual void SetSize(int64_t newSize) = 0;

    int64_t Position() { return Seek(0, TSeekOrigin::Current); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::Beginning); }

    // Read exactly count bytes or raise EReadError ("Stream read error").
    void ReadBuffer(void* buffer, int64_t count);
    // Write exactly count bytes or raise EWriteError ("Stream write error",
    // or what the stream knows of the failure).
    void WriteBuffer(const void* buffer, int64_t count);

protected:
    // The failure of the last write or size change; a stream that knows
    // more than "Stream write error" says it.
    [[noreturn]] virtual void RaiseWriteError();
};

}  // namespace vantelm
