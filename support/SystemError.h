// Turning the last failed operating-system call into the library's
// exception.
#pragma once

namespace vantelm {

// Raises EOSError for the calling thread's last operating-system error:
// "System Error.  Code: %d.\r\n%s", or "A call to an OS function failed"
// when no error is recorded.
[[noreturn]] void RaiseSystemError();

}  // namespace vantelm
