/*
 * Turns a read that comes up short into the failure its variant expects, while keeping the byte
 * count and offset for a person to see. Marker classes are inherited beside the platform's
 * exceptions, so handlers for the platform types still catch them and dynamic_cast finds the extra
 * facts. Each reader takes the stream's position first, because the read itself may move it.
 */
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
    // A negative n is refused before Read is called, and is reported as a short read too.
    if (n < 0 || stream.Read(buffer, n) < n) throw EAssertionFailed::ShortRead(n, position);
}

namespace {

// The numbers of a short read, kept where the comparer's variant raises the
// platform's "Stream read error", so that a person is told them all the same.
class TShortReadNumbers {
public:
    explicit TShortReadNumbers(std::string text) : FText(std::move(text)) {}
    virtual ~TShortReadNumbers() = default;
    const std::string& Text() const { return FText; }

private:
    std::string FText;
};

class ENumberedReadError : public EReadError, public TShortReadNumbers {
public:
    // The text is borrowed from the assertion's message, so both variants tell the same numbers.
    ENumberedReadError(int64_t n, int64_t offset)
        : TShortReadNumbers(EAssertionFailed::ShortRead(n, offset).Message()) {}
};

// Marks the two short-read failures that a table past the file's end raises.
class TTableBeyondFile {
public:
    virtual ~TTableBeyondFile() = default;
};

class EReadErrorBeyondFile : public ENumberedReadError, public TTableBeyondFile {
public:
    using ENumberedReadError::ENumberedReadError;
};

class EShortReadBeyondFile : public EAssertionFailed, public TTableBeyondFile {
public:
    explicit EShortReadBeyondFile(EAssertionFailed shortRead) : EAssertionFailed(std::move(shortRead)) {}
};

}  // namespace

void ReadOrFail(TKtVariant variant, TStream& stream, void* buffer, int64_t n) {
    if (variant != TKtVariant::Comparer) {
        ReadExactly(stream, buffer, n);
        return;
    }
    const int64_t position = stream.Position();
    try {
        stream.ReadBuffer(buffer, n);
    } catch (const ENumberedReadError&) {
        throw;
    } catch (const EReadError&) {
        throw ENumberedReadError(n, position);
    }
}

void RaiseShortRead(TKtVariant variant, int64_t n, int64_t offset) {
    if (variant == TKtVariant::Comparer) throw ENumberedReadError(n, offset);
    throw EAssertionFailed::ShortRead(n, offset);
}

void RaiseTableBeyondFile(TKtVariant variant, int64_t n, int64_t offset) {
    if (variant == TKtVariant::Comparer) throw EReadErrorBeyondFile(n, offset);
    throw EShortReadBeyondFile(EAssertionFailed::ShortRead(n, offset));
}

bool IsTableBeyondFile(const std::exception& failure) {
    return dynamic_cast<const TTableBeyondFile*>(&failure) != nullptr;
}

std::optional<std::string> ShortReadText(const std::exception& failure) {
    if (const auto* numbered = dynamic_cast<const TShortReadNumbers*>(&failure)) return numbered->Text();
    // Assertions carry no marker, so the message's opening words tell short reads from other
    // assertions; EShortReadBeyondFile passes here too.
    if (const auto* assertion = dynamic_cast<const EAssertionFailed*>(&failure);
        assertion != nullptr && assertion->Message().starts_with("Failed to read "))
        return assertion->Message();
    return std::nullopt;
}

void ReadIntoMemory(TKtVariant variant, TStream& stream, TMemoryStream& into, int64_t n) {
    const int64_t position = stream.Position();
    // Subtracting avoids the overflow that position + n could give for a huge n. With size 100,
    // position 90 and n 20, 10 < 20 fails before anything is allocated.
    if (n < 0 || position < 0 || stream.Size() - position < n) RaiseShortRead(variant, n, position);
    into.SetSize(n);
    into.SetPosition(0);
    // Memory() is asked for only after SetSize, since resizing may move the buffer.
    ReadOrFail(variant, stream, into.Memory(), n);
}

}  // namespace vantelm
