#include "archive/common/ReadExactly.h"

#include "platform/Exceptions.h"
#include "platform/MemoryStream.h"

namespace vantelm {

void ReadExactly(TStream& stream, void* buffer, int64_t n) {
    const int64_t position = stream.Position();
    if (dynamic_cast<TMemoryStream*>(&stream) != nullptr) {
        stream.ReadBuffer(buffer, n);
        return;
    }
    if (n == 0) return;
    if (n < 0 || stream.Read(buffer, n) < n) throw EAssertionFailed::ShortRead(n, position);
}

void ReadOrFail(TKtVariant variant, TStream& stream, void* buffer, int64_t n) {
    if (variant == TKtVariant::Comparer)
        stream.ReadBuffer(buffer, n);
    else
        ReadExactly(stream, buffer, n);
}

void RaiseShortRead(TKtVariant variant, int64_t n, int64_t offset) {
    if (variant == TKtVariant::Comparer) throw EReadError();
    throw EAssertionFailed::ShortRead(n, offset);
}

namespace {

// Marks the two short-read failures that a table past the file's end
// raises, with what the adder's says in both.
class TTableBeyondFile {
public:
    explicit TTableBeyondFile(std::string shortRead) : FShortRead(std::move(shortRead)) {}
    virtual ~TTableBeyondFile() = default;
    const std::string& ShortRead() const { return FShortRead; }

private:
    std::string FShortRead;
};

class EReadErrorBeyondFile : public EReadError, public TTableBeyondFile {
public:
    explicit EReadErrorBeyondFile(std::string shortRead) : TTableBeyondFile(std::move(shortRead)) {}
};

class EShortReadBeyondFile : public EAssertionFailed, public TTableBeyondFile {
public:
    explicit EShortReadBeyondFile(EAssertionFailed shortRead)
        : EAssertionFailed(shortRead), TTableBeyondFile(shortRead.Message()) {}
};

}  // namespace

void RaiseTableBeyondFile(TKtVariant variant, int64_t n, int64_t offset) {
    EAssertionFailed shortRead = EAssertionFailed::ShortRead(n, offset);
    if (variant == TKtVariant::Comparer) throw EReadErrorBeyondFile(shortRead.Message());
    throw EShortReadBeyondFile(std::move(shortRead));
}

bool IsTableBeyondFile(const std::exception& failure) {
    return dynamic_cast<const TTableBeyondFile*>(&failure) != nullptr;
}

std::string TableBeyondFileText(const std::exception& failure) {
    const auto* beyond = dynamic_cast<const TTableBeyondFile*>(&failure);
    return beyond != nullptr ? beyond->ShortRead() : failure.what();
}

void ReadIntoMemory(TKtVariant variant, TStream& stream, TMemoryStream& into, int64_t n) {
    const int64_t position = stream.Position();
    if (n < 0 || position < 0 || stream.Size() - position < n) RaiseShortRead(variant, n, position);
    into.SetSize(n);
    into.SetPosition(0);
    ReadOrFail(variant, stream, into.Memory(), n);
}

}  // namespace vantelm
