/*
 * Keeps the process-wide exception handler and routes errors to it, or to standard error when none
 * is set. An error travels as an exception_ptr and is rethrown in MessageOf just to get at its
 * text.
 */
#include "controls/ApplicationErrors.h"

#include <cstdio>
#include <string>
#include <utility>

namespace vantelm {

namespace {

// Built on first use, so it can be set during static initialisation too.
TExceptionHandler& InstalledHandler() {
    static TExceptionHandler handler;
    return handler;
}

std::string MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

void WriteToStandardError(std::exception_ptr error) noexcept {
    try {
        std::fprintf(stderr, "%s\n", MessageOf(std::move(error)).c_str());
    } catch (...) {
        // Building the message may itself throw; this literal needs no allocation.
        std::fputs("Unknown exception\n", stderr);
    }
}

}  // namespace

void SetApplicationExceptionHandler(TExceptionHandler handler) { InstalledHandler() = std::move(handler); }

void HandleApplicationException(std::exception_ptr error) noexcept {
    const TExceptionHandler& handler = InstalledHandler();
    if (!handler) {
        WriteToStandardError(std::move(error));
        return;
    }
    try {
        handler(error);
    } catch (...) {
        // The error box itself failed: the original error must still be seen.
        WriteToStandardError(std::move(error));
        // Inside this catch block the current exception is the handler's own.
        WriteToStandardError(std::current_exception());
    }
}

}  // namespace vantelm
