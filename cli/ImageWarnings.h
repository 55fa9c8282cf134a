// The image library's warnings, kept away from the terminal: a damaged
// bitmap makes it print hundreds of lines before the one message that
// matters. While an object of this class lives they are counted and the
// first is kept, so that -v can show it after a failure.
#pragma once

#include <cstdint>
#include <string>

namespace vantelm::cli {

class ImageWarnings {
public:
    ImageWarnings();
    ~ImageWarnings();
    ImageWarnings(const ImageWarnings&) = delete;
    ImageWarnings& operator=(const ImageWarnings&) = delete;

    static int64_t Count();
    static std::string First();
};

}  // namespace vantelm::cli
