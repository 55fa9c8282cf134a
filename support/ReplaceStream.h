// A read-only stream that shows a base stream with one byte range replaced
// by the bytes of a memory block, without copying the base.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/MemoryStream.h"
#include "platform/Stream.h"

namespace vantelm {

// A stream that a TKtReplaceStream either owns or only borrows.
template <typename T>
class TKtHeldStream {
public:
    static TKtHeldStream Own(std::unique_ptr<T> stream) {
        TKtHeldStream held;
        held.FStream = stream.get();
        held.FOwned = std::move(stream);
        return held;
    }
    static TKtHeldStream Borrow(T& stream) {
        TKtHeldStream held;
        held.FStream = &stream;
        return held;
    }
    T& operator*() const { return *FStream; }
    T* operator->() const { return FStream; }
    bool Owned() const { return FOwned != nullptr; }

private:
    T* FStream = nullptr;
    std::unique_ptr<T> FOwned;
};

class TKtReplaceStream : public TStream {
public:
    // The replacement stands at its start and the base at or before replaceStart.
    TKtReplaceStream(TKtHeldStream<TStream> base, TKtHeldStream<TMemoryStream> replacement, int64_t replaceStart);

    int64_t Read(void* buffer, int64_t count) override;
    // Always fails: the stream is read-only.
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return Base->Size(); }
    void SetSize(int64_t newSize) override { Base->SetSize(newSize); }

    bool OwnsBase() const { return Base.Owned(); }
    bool OwnsReplacement() const { return Replacement.Owned(); }

private:
    bool InsideRange() const { return CurrentPos >= ReplaceStart && CurrentPos < ReplaceEnd; }

    // Declared in the order they are freed: base first, then the replacement.
    TKtHeldStream<TMemoryStream> Replacement;
    TKtHeldStream<TStream> Base;
    int64_t ReplaceStart;
    int64_t ReplaceEnd;
    int64_t CurrentPos;
};

}  // namespace vantelm
