// The window that shows one listed file: its original and modified record
// side by side, decoded, with their differences. The records are read into
// a TRecordView before the window is built; the window keeps no archive
// open. It belongs to the main window, which closes it when it closes.
#pragma once

#include <QWidget>
#include <string>

#include "comparison/RecordView.h"
#include "display/SoundPlayer.h"

namespace vantelm {

class TFileDialogs;
class TSpritePaletteChoice;

// What a viewer uses of the main window, which outlives its viewers.
struct TViewerServices {
    TFileDialogs& Dialogs;
    TSpritePaletteChoice& Palettes;
    TUrlOpener& Opener;  // plays sounds
};

class TViewerWindow : public QWidget {
    Q_OBJECT

public:
    // modifiedPath is the archive view was read from, beside which sprites
    // look for their palettes.
    TViewerWindow(TViewerServices services, const std::string& name, const std::string& modifiedPath, TRecordView view,
                  QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The sounds played from this viewer go with it.
    TSoundPlayer FSounds;
};

// Reads entry name from both archives (the one listed at index in the
// modified archive, as ReadRecordView takes it) and opens a viewer of it; a
// record that does not decode is shown with its reason, an archive that
// cannot be read raises.
TViewerWindow* OpenViewer(TViewerServices services, const std::string& name, int32_t index,
                          const std::string& originalPath, const std::string& modifiedPath, QWidget* parent);

}  // namespace vantelm
