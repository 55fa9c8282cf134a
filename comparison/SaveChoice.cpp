#include "comparison/SaveChoice.h"

#include "platform/Paths.h"

namespace vantelm {

TSaveDialogChoice SaveDialogChoiceFor(std::string_view modifiedPath) {
    std::string extension = LowerCaseAscii(ExtractFileExt(modifiedPath));
    int32_t filter = 0;
    if (extension == ".lod")
        filter = 2;
    else if (extension == ".snd")
        filter = 3;
    else if (extension == ".vid")
        filter = 4;
    else if (extension == ".qv6" || extension == ".qv7" || extension == ".kyr")
        filter = 5;
    return {filter, std::move(extension)};
}

}  // namespace vantelm
