/*
 * Builds the exception messages that are not inline in the header, with FormatText turning numbers
 * into text.
 */
#include "platform/Exceptions.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace vantelm {

std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    // vsnprintf uses up the va_list it gets, so measuring runs on a copy and args stays fresh for
    // the second pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    // A formatting error (negative length) gives an empty text, as an empty result does. The extra
    // byte takes the terminating zero, which assign leaves out.
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}

EAssertionFailed EAssertionFailed::ShortRead(int64_t count, int64_t offset) {
    return EAssertionFailed(FormatText("Failed to read %lld bytes at offset %lld", static_cast<long long>(count),
                                       static_cast<long long>(offset)));
}

EFOpenError::EFOpenError(const std::string& fullPath, const std::string& reason)
    : EStreamError("Cannot open file \"" + fullPath + "\". " + reason) {}

EListError::EListError(int64_t index)
    : Exception(FormatText("List index out of bounds (%lld)", static_cast<long long>(index))) {}

}  // namespace vantelm
