/*
 * Turns the modified path's extension into the save dialog's filter and default extension.
 */
#include "comparison/SaveChoice.h"

#include "archive/kinds/ArchiveKinds.h"
#include "platform/Paths.h"

namespace vantelm {

TSaveDialogChoice SaveDialogChoiceFor(std::string_view modifiedPath) {
    std::string extension = LowerCaseAscii(ExtractFileExt(modifiedPath));
    // Braces evaluate left to right, so the lookup runs before the move.
    return {FilterIndexOfExtension(extension), std::move(extension)};
}

}  // namespace vantelm
