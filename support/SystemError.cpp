/*
 * Reads the thread's last error code and throws it with its text, cut to 256 characters and
 * stripped of closing spaces, line ends and full stops.
 */
#include "support/SystemError.h"

#include "platform/Exceptions.h"
#include "platform/WinFile.h"

namespace vantelm {

void RaiseSystemError() {
    const uint32_t code = GetLastError();
    if (code == 0) throw EOSError("A call to an OS function failed", 0);
    std::string text = SysErrorMessage(code).substr(0, 256);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '.'))
        text.pop_back();
    throw EOSError(FormatText("System Error.  Code: %u.\r\n%s", code, text.c_str()), code);
}

}  // namespace vantelm
