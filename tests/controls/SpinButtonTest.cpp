/*
 * Tests the spin button pair alone and inside a spin edit: the repeat cycle, its speed while
 * dragging, layout, default arrows, copying of settings and accessibility. A press steps once and
 * starts the repeat timer; each tick then looks at the pointer, steps or ends the cycle, and sets
 * the next pause. The fixture calls RepeatTick by hand and supplies a fake pointer, so these tests
 * wait for no real time. The fake must say that the button is held, or the next tick or paint ends
 * the cycle.
 */
#include "controls/KtSpinButton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpinKit.h"
#include "controls/KtSpinEdit.h"
#include "controls/KtSpinEditButton.h"
#include "controls/KtSpinSpeedButton.h"

namespace vantelm {
namespace {

// A spin button of packfill's size whose steps are counted.
class SpinButtonTest : public ::testing::Test {
protected:
    SpinButtonTest() {
        Spin.setGeometry(100, 100, 15, 17);
        Spin.LayoutButtons();
        // From here on the test decides where the cursor is and whether the button is held. Mouse
        // is declared before Spin and so outlives it.
        Spin.SetPointerState(Mouse);
        // Steps takes one entry per click event, with its step count, positive for up and negative
        // for down.
        Spin.OnUpClick = [this](TKtSpinButton&, int count) { Steps.push_back(count); };
        Spin.OnDownClick = [this](TKtSpinButton&, int count) { Steps.push_back(-count); };
    }

    // Holds the left button down on button, the cursor at its top left.
    void Press(TKtSpinSpeedButton& button) {
        // Set before the mouse down, since the repeat cycle goes on only while the pointer reports
        // the button as held.
        Mouse.Held = true;
        MoveTo(button, 0);
        Spin.ButtonMouseDown(button, Qt::LeftButton);
    }
    // The cursor d pixels below the held button's top.
    void MoveTo(TKtSpinSpeedButton& button, int d) { Mouse.Cursor = Spin.mapToGlobal(QPoint(5, button.y() + d)); }

    // 0 means that the timer is stopped.
    uint32_t Interval() { return Spin.RepeatTimer().Interval(); }

    TFakePointer Mouse;
    TKtSpinButton Spin;
    std::vector<int> Steps;
};

TEST_F(SpinButtonTest, HoldingStepsAtOnceThenAfterThePausesUntilReleased) {
    Press(Spin.UpButton());
    EXPECT_EQ(Steps, std::vector<int>{1});
    // The first pause is the long one; from the first tick on it is 100.
    EXPECT_EQ(Interval(), 400u);
    EXPECT_EQ(Spin.HeldButton(), &Spin.UpButton());
    Spin.RepeatTick();
    Spin.RepeatTick();
    EXPECT_EQ(Steps, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Interval(), 100u);

    // The button is released without a mouse up event, so the tick is the first to find out.
    Mouse.Held = false;
    Spin.RepeatTick();
    EXPECT_EQ(Steps.size(), 3u) << "a tick that finds the button released steps no more";
    EXPECT_EQ(Interval(), 0u);
    EXPECT_EQ(Spin.HeldButton(), nullptr);
}

TEST_F(SpinButtonTest, OnlyTheLeftButtonSpins) {
    Spin.ButtonMouseDown(Spin.UpButton(), Qt::RightButton);
    EXPECT_TRUE(Steps.empty());
    EXPECT_EQ(Interval(), 0u);
}

struct DragCase {
    const char* name;
    bool upButton;
    int spinFactor;
    int d;  // cursor below the held button's top
    // Step counts of the three ticks after the press, whose own step is cleared; empty means that
    // no tick stepped.
    std::vector<int> ticks;
    uint32_t interval;
};

TEST_F(SpinButtonTest, DraggingAwaySpeedsUpWithTheSquareOfTheDistance) {
    const int h = 9;  // both buttons' height at this size with themes on
    // The named rates equal the square of the distance divided by the factor, rounded down, plus
    // 2: 30 / 15 + 2 = 4 gives 16, 45 gives 25 and 14 gives 4. Rate 4 cuts the pause of 100 to 25.
    // Pauses do not go below 15, so higher rates take several steps per tick instead. The first
    // tick still takes one step, as the count it works out serves the next one. Towards the other
    // button nothing steps, but the timer runs on.
    const std::vector<DragCase> cases = {
        {"over the button", true, 15, 3, {1, 1, 1}, 100},
        {"30 above: rate 16", true, 15, -30, {1, 3, 3}, 15},
        {"45 above: rate 25", true, 15, -45, {1, 5, 5}, 15},
        {"14 above: rate 4", true, 15, -14, {1, 1, 1}, 25},
        {"below the up button", true, 15, h, {}, 100},
        {"30 below the down button", false, 15, 8 + 30, {-1, -3, -3}, 15},
        {"above the down button", false, 15, -1, {}, 100},
        {"factor 0 over the button", true, 0, 3, {1, 1, 1}, 100},
        {"factor 0 away", true, 0, -30, {}, 100},
        {"negative factor acts as 0", true, -15, -30, {}, 100},
    };
    for (const auto& c : cases) {
        Steps.clear();
        TKtSpinSpeedButton& button = c.upButton ? Spin.UpButton() : Spin.DownButton();
        Spin.SpinFactor = c.spinFactor;
        Press(button);
        Steps.clear();
        // The press left the cursor on the button, so the first tick is the first to see the new
        // distance.
        MoveTo(button, c.d);
        for (int i = 0; i < 3; ++i) Spin.RepeatTick();
        EXPECT_EQ(Steps, c.ticks) << c.name;
        EXPECT_EQ(Interval(), c.interval) << c.name;
        // Ends the cycle, so that the next case starts again from a fresh press.
        Spin.ButtonMouseUp(button, Qt::LeftButton);
    }
}

// Pauses and distances the plain formulas cannot take: a pause of 0 would
// divide by zero, a far drag would overflow the square.
TEST_F(SpinButtonTest, ExtremePausesAndDistancesStayInRange) {
    Spin.RepeatPause = 0;
    Press(Spin.UpButton());
    Spin.RepeatTick();
    EXPECT_EQ(Interval(), 15u);
    EXPECT_EQ(Spin.RepeatTimer().Tag, 15);

    Spin.RepeatPause = 100;
    Spin.SpinFactor = 1;
    // With factor 1 the rate would be about 100002 squared, some 10 billion, far beyond a 32 bit
    // int.
    MoveTo(Spin.UpButton(), -100000);
    Spin.RepeatTick();
    const int tag = Spin.RepeatTimer().Tag;
    EXPECT_GT(tag, 1000000);
    Steps.clear();
    Spin.RepeatTick();
    // Tag holds the extra steps for the coming tick, so the event reports one more than it.
    EXPECT_EQ(Steps, std::vector<int>{tag + 1});
}

TEST_F(SpinButtonTest, APaintThatFindsTheButtonReleasedEndsTheCycle) {
    Press(Spin.DownButton());
    Mouse.Held = false;
    // Grabbing forces a paint, and no tick or mouse up comes before it.
    Spin.DownButton().grab();
    EXPECT_EQ(Spin.HeldButton(), nullptr);
    EXPECT_EQ(Interval(), 0u);
}

TEST_F(SpinButtonTest, KeyLooksExcludeEachOther) {
    Spin.SetUpPressed(true);
    // Setting one look has to clear the other, on the button as well as in the flag.
    Spin.SetDownPressed(true);
    EXPECT_FALSE(Spin.UpPressed());
    EXPECT_FALSE(Spin.UpButton().PressedLook());
    EXPECT_TRUE(Spin.DownButton().PressedLook());

    // Keys change the look only; space acts on the focused button.
    Spin.setFocusPolicy(Qt::StrongFocus);
    QTest::keyPress(&Spin, Qt::Key_Up);
    EXPECT_TRUE(Spin.UpPressed());
    QTest::keyRelease(&Spin, Qt::Key_Up);
    QTest::keyPress(&Spin, Qt::Key_Space);
    // The last arrow key was Up, so the up button has the focus and shows the space key.
    EXPECT_TRUE(Spin.UpPressed());
    QTest::keyRelease(&Spin, Qt::Key_Space);
    EXPECT_FALSE(Spin.UpPressed());
    QTest::keyClick(&Spin, Qt::Key_Down);
    EXPECT_EQ(&Spin.FocusedButton(), &Spin.DownButton());
    EXPECT_TRUE(Steps.empty());
}

struct LayoutCase {
    const char* name;
    const char* style;
    bool flat;
    QRect up;
    QRect down;
};

TEST(SpinButtonLayout, ClassicButtonsShareTheirBorderLine) {
    // Height 17 splits into 9 and 8. With classic borders the lower button starts one row higher,
    // at 8, and is 9 high, so both still end at 17 and row 8 belongs to the two of them.
    const std::vector<LayoutCase> cases = {
        {"themed", "Fusion", false, {0, 0, 15, 9}, {0, 9, 15, 8}},
        {"classic", "Windows", false, {0, 0, 15, 9}, {0, 8, 15, 9}},
        {"classic flat", "Windows", true, {0, 0, 15, 9}, {0, 9, 15, 8}},
    };
    for (const auto& c : cases) {
        // Declared before the spin button, so that the style outlives the widget using it.
        std::unique_ptr<QStyle> style(QStyleFactory::create(c.style));
        TKtSpinButton spin;
        spin.setStyle(style.get());
        spin.resize(15, 17);
        spin.SetFlat(c.flat);
        spin.LayoutButtons();
        EXPECT_EQ(spin.UpButton().geometry(), c.up) << c.name;
        EXPECT_EQ(spin.DownButton().geometry(), c.down) << c.name;
    }
}

int DarkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++dark;
    return dark;
}

TEST(SpinButtonLook, DefaultArrowsAreDrawnButNeverKept) {
    struct Case {
        const char* name;
        const char* style;
        bool styled;
    };
    const std::vector<Case> cases = {
        {"themed", "Fusion", false}, {"classic", "Windows", false}, {"styled", "Windows", true}};
    for (const auto& c : cases) {
        std::unique_ptr<QStyle> style(QStyleFactory::create(c.style));
        TKtSpinButton spin;
        spin.setStyle(style.get());
        // Qt does not hand a widget's style on to its children, so each button needs it set as
        // well.
        spin.UpButton().setStyle(style.get());
        spin.DownButton().setStyle(style.get());
        spin.SetStyled(c.styled);
        spin.resize(15, 17);
        spin.LayoutButtons();
        for (TKtSpinSpeedButton* button : {&spin.UpButton(), &spin.DownButton()}) {
            const QImage picture = button->grab().toImage();
            EXPECT_GE(DarkPixels(picture), 5) << c.name;
            // The arrow is made for the drawing alone; a null glyph afterwards shows that it was
            // not stored as if it were the user's.
            EXPECT_TRUE(button->Glyph().isNull()) << c.name;
        }
    }
}

TEST(SpinButton, WritingAButtonCopiesItsSettingsIntoTheOwnedOne) {
    TKtSpinButton source;
    TKtSpeedButton& given = source.DownButton();
    QPixmap glyph(14, 5);
    glyph.fill(Qt::red);
    given.SetGlyph(glyph);
    given.SetNumGlyphs(2);
    given.SetFlat(true);
    given.SetStyled(true);
    given.SetStyledOnXP(true);
    given.SetHighlighted(true);
    given.SetDrawFrame(true);
    given.setEnabled(false);
    // The source's own state is not a setting of the button.
    source.setEnabled(false);

    TKtSpinButton spin;
    TKtSpinSpeedButton* const owned = &spin.UpButton();
    spin.SetUpButton(source.DownButton());
    // The settings are copied into the existing button, so pointers to it taken earlier stay good.
    EXPECT_EQ(&spin.UpButton(), owned);
    // Equal cache keys mean that the pixmap is shared, not merely alike.
    EXPECT_EQ(spin.UpGlyph().cacheKey(), glyph.cacheKey());
    EXPECT_EQ(spin.UpNumGlyphs(), 2);
    EXPECT_TRUE(owned->Flat());
    EXPECT_TRUE(owned->Styled());
    EXPECT_TRUE(owned->StyledOnXP());
    EXPECT_TRUE(owned->Highlighted());
    EXPECT_TRUE(owned->DrawFrame());
    EXPECT_FALSE(owned->isEnabled());
    // The other button keeps its own.
    EXPECT_TRUE(spin.DownGlyph().isNull());
    EXPECT_EQ(spin.DownNumGlyphs(), 1);
    EXPECT_FALSE(spin.DownButton().Flat());
    EXPECT_TRUE(spin.DownButton().isEnabled());

    // Under a disabled parent isEnabled stays false although the button's own setting is now on.
    // The copy has to take the button's own setting, so it comes out enabled.
    given.setEnabled(true);
    ASSERT_FALSE(given.isEnabled());
    spin.SetDownButton(source.DownButton());
    EXPECT_TRUE(spin.DownButton().isEnabled());
    EXPECT_TRUE(spin.DownButton().Flat());
    spin.SetDownNumGlyphs(3);
    spin.SetDownGlyph(QPixmap());
    EXPECT_EQ(spin.DownButton().NumGlyphs(), 3);
    EXPECT_TRUE(spin.DownButton().Glyph().isNull());
}

TEST(SpinEditButton, AButtonStepFiresItsEventsInOrder) {
    TKtSpinEdit edit;
    edit.resize(121, 21);
    edit.show();
    TFakePointer mouse;
    // No real mouse button is down during the simulated press, so the fake has to report one or
    // the cycle would end early.
    mouse.Held = true;
    edit.Button().SetPointerState(mouse);
    edit.SetValue(5);
    std::vector<std::string> events;
    // The handlers are attached after SetValue, so the change to 5 is not in the list.
    edit.Button().OnUpClick = [&](TKtSpinButton&, int count) { events.push_back("button " + std::to_string(count)); };
    QObject::connect(&edit, &QLineEdit::textChanged,
                     [&](const QString& text) { events.push_back("change " + text.toStdString()); });
    edit.OnUpClick = [&](TKtSpinEdit&) { events.push_back("edit up"); };
    edit.OnChanged = [&](TKtSpinEdit&) { events.push_back("changed"); };

    QTest::mousePress(&edit.Button().UpButton(), Qt::LeftButton);
    // The spin button's own event comes before the value changes, and the edit's two events come
    // after the new text is in place.
    EXPECT_EQ(events, (std::vector<std::string>{"button 1", "change 6", "edit up", "changed"}));
    EXPECT_EQ(edit.Button().RepeatTimer().Interval(), 400u);
    QTest::mouseRelease(&edit.Button().UpButton(), Qt::LeftButton);
    EXPECT_EQ(edit.Button().RepeatTimer().Interval(), 0u);
    EXPECT_EQ(edit.CurrentValue(), 6);
}

TEST(SpinEditButton, SitsInsideTheRightEdgeWithTheTextClearOfIt) {
    TKtSpinEdit edit;
    edit.resize(121, 21);
    edit.show();
    const QRect button = edit.Button().geometry();
    EXPECT_EQ(button.width(), 15);
    // The gap at the right equals the gap above the button, half of the height left over. At width
    // 200 the right edge is 199.
    EXPECT_EQ(button.right(), edit.rect().right() - (edit.rect().height() - button.height()) / 2);
    EXPECT_EQ(edit.textMargins().right(), 15);
    edit.resize(200, 30);
    EXPECT_EQ(edit.Button().geometry().right(), 199 - (30 - edit.Button().height()) / 2);
}

TEST(SpinEditButton, MinimumHeightFitsTheSmallerFontAndCreationKeepsTheHeight) {
    const int systemHeight = QFontMetrics(QApplication::font()).height();
    for (int pixels : {6, 40}) {
        TKtSpinEdit edit;
        QFont font = edit.font();
        font.setPixelSize(pixels);
        edit.setFont(font);
        const int fontHeight = QFontMetrics(font).height();
        // The quarter height term uses the smaller of the two fonts, so a large font adds no more
        // than a quarter of the system font's height.
        EXPECT_EQ(edit.MinimumHeight(), 4 + fontHeight + std::min(fontHeight, systemHeight) / 4 + 2) << pixels;
        edit.resize(121, 21);
        edit.show();
        // The minimum for the 40 pixel font is well above 21, yet showing the edit must not raise
        // the height that was set.
        EXPECT_EQ(edit.height(), 21) << pixels;
        EXPECT_EQ(edit.textMargins().right(), 15) << pixels;
    }
}

TEST(SpinEditButton, AccessiblePressStepsOnceWithoutRepeating) {
    TKtSpinEdit edit;
    edit.SetValue(5);
    // The cases build on each other: up takes the value from 5 to 6, then down takes it back to 5.
    for (auto [button, name, value] :
         {std::tuple{&edit.Button().UpButton(), "Up", 6}, std::tuple{&edit.Button().DownButton(), "Down", 5}}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), name);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(edit.CurrentValue(), value);
        // An accessible press has no release to end it, so it must not start the repeat timer.
        EXPECT_EQ(edit.Button().RepeatTimer().Interval(), 0u);
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
}

}  // namespace
}  // namespace vantelm
