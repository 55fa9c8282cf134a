/*
 * Answers colour queries by Windows index through one process-wide source that
 * SetSystemColorSource replaces. While that source is empty, SystemColor turns to
 * PaletteSystemColor, which looks the index up in a fixed table and reads the paired group and
 * role from the application's palette.
 */
#include "controls/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <utility>

namespace vantelm {

namespace {

// The source is built at the first call, so setter and reader can be used during static
// initialisation elsewhere without depending on its order.
TSystemColorSource& InstalledSource() {
    static TSystemColorSource source;
    return source;
}

struct TPaletteEntry {
    int Index;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// Windows' indices for which Qt's palette has a role standing for the same
// thing.
constexpr TPaletteEntry kPaletteEntries[] = {
    {COLOR_MENU, QPalette::Active, QPalette::Window},
    {5 /* COLOR_WINDOW */, QPalette::Active, QPalette::Base},
    {7 /* COLOR_MENUTEXT */, QPalette::Active, QPalette::WindowText},
    {8 /* COLOR_WINDOWTEXT */, QPalette::Active, QPalette::Text},
    {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight},
    {14 /* COLOR_HIGHLIGHTTEXT */, QPalette::Active, QPalette::HighlightedText},
    {COLOR_BTNFACE, QPalette::Active, QPalette::Button},
    {COLOR_BTNSHADOW, QPalette::Active, QPalette::Dark},
    {17 /* COLOR_GRAYTEXT */, QPalette::Disabled, QPalette::Text},
    {18 /* COLOR_BTNTEXT */, QPalette::Active, QPalette::ButtonText},
    {20 /* COLOR_BTNHIGHLIGHT */, QPalette::Active, QPalette::Light},
    {21 /* COLOR_3DDKSHADOW */, QPalette::Active, QPalette::Shadow},
    {22 /* COLOR_3DLIGHT */, QPalette::Active, QPalette::Midlight},
    {23 /* COLOR_INFOTEXT */, QPalette::Active, QPalette::ToolTipText},
    {24 /* COLOR_INFOBK */, QPalette::Active, QPalette::ToolTipBase},
};

}  // namespace

void SetSystemColorSource(TSystemColorSource source) { InstalledSource() = std::move(source); }

// An installed source answers for the index alone: when it returns 0, the palette is not asked
// instead.
uint32_t SystemColor(int index) {
    const TSystemColorSource& source = InstalledSource();
    return source ? source(index) : PaletteSystemColor(index);
}

// The palette is read anew at each call, so a changed application palette shows at the next query.
uint32_t PaletteSystemColor(int index) {
    for (const TPaletteEntry& entry : kPaletteEntries) {
        if (entry.Index != index) continue;
        const QColor color = QGuiApplication::palette().color(entry.Group, entry.Role);
        // Red goes in the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x00563412.
        return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
               static_cast<uint32_t>(color.blue()) << 16;
    }
    return 0;
}

}  // namespace vantelm
