// The exception classes that the archive library and the programs raise.
// Every failure carries the message that the user sees, fixed at the point
// of the raise; callers test the class and show the message.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace vantelm {

// printf-style formatting into a std::string (messages use %d and %s).
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The root of everything the library raises.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

protected:
    void SetMessage(std::string message) { FMessage = std::move(message); }

private:
    std::string FMessage;
};

// An internal failure or a short read ("Assertion failure",
// "Failed to read %d bytes at offset %d"). Source and line name the place
// of the check when there is one worth naming.
class EAssertionFailed : public Exception {
public:
    explicit EAssertionFailed(std::string message = "Assertion failure", std::string sourceUnit = {}, int line = 0)
        : Exception(std::move(message)), FSourceUnit(std::move(sourceUnit)), FLine(line) {}
    const std::string& SourceUnit() const noexcept { return FSourceUnit; }
    int Line() const noexcept { return FLine; }

    // The short-read failure of ReadExactly and of the container's writes.
    static EAssertionFailed ShortRead(int64_t count, int64_t offset);

private:
    std::string FSourceUnit;
    int FLine;
};

class EStreamError : public Exception {
public:
    using Exception::Exception;
};

class EReadError : public EStreamError {
public:
    EReadError() : EStreamError("Stream read error") {}
};

class EWriteError : public EStreamError {
public:
    EWriteError() : EStreamError("Stream write error") {}
    // A write to a file: which file, and the system's reason.
    explicit EWriteError(std::string message) : EStreamError(std::move(message)) {}
};

// A file stream that could not be opened: "Cannot open file "<full path>". <reason>"
class EFOpenError : public EStreamError {
public:
    EFOpenError(const std::string& fullPath, const std::string& reason);
};

// A failed operating-system call, with the system's error code.
class EOSError : public Exception {
public:
    EOSError(std::string message, uint32_t errorCode) : Exception(std::move(message)), FErrorCode(errorCode) {}
    uint32_t ErrorCode() const noexcept { return FErrorCode; }

private:
    uint32_t FErrorCode;
};

class ERangeError : public Exception {
public:
    ERangeError() : Exception("Range check error") {}
};

class EListError : public Exception {
public:
    explicit EListError(int64_t index);
};

// A stream that holds no bitmap the loader can read.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

}  // namespace vantelm
