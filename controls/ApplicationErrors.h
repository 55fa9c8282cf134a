// The application's one place where an error that no caller caught ends up.
// Qt must not see an exception pass through its own code, so every handler
// catches at its own boundary (one wrapper used by every slot, timer handler
// and event override) and hands the error to the installed handler: the
// window's error box.
#pragma once

#include <exception>
#include <functional>

namespace vantelm {

using TExceptionHandler = std::function<void(std::exception_ptr)>;

// An empty handler restores the default: a line on standard error.
void SetApplicationExceptionHandler(TExceptionHandler handler);

// Reports the error through the installed handler. A handler that raises in
// turn is reported on standard error; nothing leaves this function.
void HandleApplicationException(std::exception_ptr error) noexcept;

template <class F>
void Guarded(F&& f) noexcept {
    try {
        f();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
}

}  // namespace vantelm
