// What the comparer's file dialogs show, decided without a window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantelm {

// The filter list of the open and the save dialog, description and pattern
// pairs: 1 all supported files, 2 LOD, 3 SND, 4 VID, 5 savegames. Index 0
// shows the first one.
inline constexpr std::string_view kArchiveFilter =
    "All supported files (*.lod;*.snd;*.vid;*.qv6;*.qv7;*.kyr)|*.lod;*.snd;*.vid;*.qv6;*.qv7;*.kyr|"
    "Lod Archives (*.lod)|*.lod|"
    "Sound Archives (*.snd)|*.snd|"
    "Video Archives (*.vid)|*.vid|"
    "Savegames (*.qv6;*.qv7;*.kyr)|*.qv6;*.qv7;*.kyr";

struct TSaveDialogChoice {
    int32_t FilterIndex;
    // With its dot (".lod"); empty when the modified path has no extension.
    std::string DefaultExt;
};

// The save dialog of a mod archive opens on the filter of the modified
// archive's kind, and a name typed without extension gets the modified
// archive's extension.
TSaveDialogChoice SaveDialogChoiceFor(std::string_view modifiedPath);

}  // namespace vantelm
