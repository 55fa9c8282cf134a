// The operating-system error exception: its two messages and its code.
#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/WinFile.h"
#include "support/SystemError.h"
#include "tests/kit/TempDir.h"

namespace vantelm::test {
namespace {

// Sets the last error, raises from it and hands back a copy of the exception. If nothing were
// raised, the code 0xFFFFFFFF, which no test asks for, would make the comparison fail.
EOSError RaisedFor(uint32_t code) {
    SetLastError(code);
    try {
        RaiseSystemError();
    } catch (const EOSError& e) {
        return e;
    }
    return EOSError("nothing raised", 0xFFFFFFFF);
}

TEST(SystemError, MessagesAndCodes) {
    struct Case {
        uint32_t code;
        std::string message;
    };
    // An ordinary errno gives its system text, the sharing violation has a text of its own, and
    // code 0 gives a sentence with no code in it.
    for (const Case& c : {Case{ENOENT, "System Error.  Code: 2.\r\nNo such file or directory"},
                          Case{ERROR_SHARING_VIOLATION,
                               "System Error.  Code: 16.\r\nThe process cannot access the file because it is "
                               "being used by another process"},
                          Case{0, "A call to an OS function failed"}}) {
        const EOSError e = RaisedFor(c.code);
        EXPECT_EQ(e.Message(), c.message);
        EXPECT_EQ(e.ErrorCode(), c.code);
    }
}

TEST(SystemError, TheSystemTextEndsWithoutDotsBlanksOrLineBreaks) {
    for (uint32_t code = 1; code < 140; ++code) {
        const std::string prefix = "System Error.  Code: " + std::to_string(code) + ".\r\n";
        const std::string message = RaisedFor(code).Message();
        // Stops the test on a wrong prefix, since the substr below needs a message at least that
        // long.
        ASSERT_EQ(message.substr(0, prefix.size()), prefix) << code;
        const std::string text = message.substr(prefix.size());
        // back() must not be called on an empty string, so an empty text ends the test here.
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_EQ(std::string(" .\r\n").find(text.back()), std::string::npos) << code << ": " << text;
        EXPECT_LE(text.size(), 256u);
        // The text in the exception must be the beginning of what SysErrorMessage gives; only its
        // end may be cut.
        EXPECT_EQ(SysErrorMessage(code).substr(0, text.size()), text) << code;
    }
}

TEST(SystemError, ReportsTheErrorOfTheFailedCall) {
    TempDir dir;
    // A real failed open sets the last error this time. The plain call makes no folders, so the
    // missing one gives ENOENT.
    EXPECT_EQ(CreateFileA((dir / "missing/file").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, INVALID_HANDLE_VALUE),
              INVALID_HANDLE_VALUE);
    try {
        RaiseSystemError();
        ADD_FAILURE() << "returned";
    } catch (const EOSError& e) {
        EXPECT_EQ(e.ErrorCode(), static_cast<uint32_t>(ENOENT));
    }
}

}  // namespace
}  // namespace vantelm::test
