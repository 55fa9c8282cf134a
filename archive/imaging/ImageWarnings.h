// The image library's warnings, kept away from the terminal: a damaged
// bitmap makes Qt print hundreds of lines before the one message that
// matters. While an object of this class lives they are counted and the
// first is kept, so that the command line's -v can show it after a failure.
#pragma once

#include <cstdint>
#include <string>

namespace vantelm {

class TKtImageWarnings {
public:
    TKtImageWarnings();
    ~TKtImageWarnings();
    TKtImageWarnings(const TKtImageWarnings&) = delete;
    TKtImageWarnings& operator=(const TKtImageWarnings&) = delete;

    static int64_t Count();
    static std::string First();
};

}  // namespace vantelm
