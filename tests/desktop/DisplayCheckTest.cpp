// Which platform settings let a window open, before Qt is asked to try.
#include <gtest/gtest.h>

#include "desktop/DisplayCheck.h"

namespace vantelm::test {
namespace {

// An empty platform name opens with either display. In a list such as "wayland;xcb" one usable
// entry is enough, so X alone opens it although Wayland is absent.
TEST(DisplayCheckTest, EachPlatformNeedsItsOwnDisplayAndTheOffscreenOnesNone) {
    const struct {
        const char* platforms;
        bool x, wayland, opens;
    } cases[] = {
        {"", false, false, false},
        {"", true, false, true},
        {"", false, true, true},
        {"xcb", false, true, false},
        {"xcb", true, false, true},
        {"wayland", false, false, false},
        {"wayland-egl", false, true, true},
        {"wayland;xcb", false, false, false},
        {"wayland;xcb", true, false, true},
        {"offscreen", false, false, true},
        {"offscreen:configfile=screen.json", false, false, true},
        {"vnc:size=800x600", false, false, true},
    };
    for (const auto& c : cases) {
        // Reset for each case, it records whether the X probe ran.
        bool asked = false;
        const bool opens = PlatformHasDisplay(
            QString::fromLatin1(c.platforms),
            [&] {
                asked = true;
                return c.x;
            },
            c.wayland);
        EXPECT_EQ(opens, c.opens) << c.platforms << " x " << c.x << " wayland " << c.wayland;
        // The probe is passed as a function so that it runs only when needed; an offscreen
        // platform must get its answer without it, even with options after the name.
        if (QString::fromLatin1(c.platforms).startsWith("offscreen")) {
            EXPECT_FALSE(asked) << "no X server is asked";
        }
    }
}

}  // namespace
}  // namespace vantelm::test
