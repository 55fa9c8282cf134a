/*
 * Exercises the state of the speed button apart from its looks: how paint passes are requested,
 * merged and ended, what handlers may change, and how mouse, keys and groups move the button
 * between up, down and exclusive. Most paint tests install an OnPaint handler, force a paint with
 * GrabImage and then compare what the handler was given with what the button reports afterwards.
 * Input is sent as synthetic events, so no real mouse is needed.
 */
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "controls/ApplicationErrors.h"
#include "controls/KtSpeedButton.h"
#include "platform/Exceptions.h"
#include "tests/controls/ControlsKit.h"

namespace vantelm {
namespace {

// Reaches the state the platform's button logic keeps.
class ProbeButton : public TKtSpeedButton {
public:
    using TKtSpeedButton::TKtSpeedButton;
    // Writes the field directly, past the group rules of SetDown, to get a state that no mouse or
    // key press stands behind.
    void ForceState(TButtonState state) { FState = state; }
};

// Counts the paint passes of a button and what each one was given.
struct PaintLog {
    int passes = 0;
    TButtonState state = TButtonState::Up;
    bool mouseInControl = false;
};

// Replaces the button's OnPaint and notes the values before the default drawing runs. The log is
// captured by reference and must still exist at every later paint.
void Record(TKtSpeedButton& button, PaintLog& log) {
    button.OnPaint = [&log](TKtSpeedButton&, const TKtProcedure& defaultPaint, TButtonState& state,
                            bool& mouseInControl, bool) {
        ++log.passes;
        log.state = state;
        log.mouseInControl = mouseInControl;
        defaultPaint();
    };
}

TEST(SpeedButtonState, RepaintInsideOnPaintCostsExactlyOneMorePass) {
    TKtSpeedButton button;
    int passes = 0;
    button.OnPaint = [&](TKtSpeedButton& sender, const TKtProcedure& defaultPaint, TButtonState&, bool&, bool) {
        // Only the first pass asks for more; a request in each pass would call for another one
        // every time.
        if (++passes == 1) {
            sender.Repaint();
            sender.Repaint();
            EXPECT_EQ(passes, 1) << "painted recursively";
        }
        defaultPaint();
    };
    test::GrabImage(button);
    // The two requests merge into one further pass, which starts after the first has returned and
    // is done before GrabImage returns.
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(button.PaintPass(), TKtSpeedButton::TPaintPass::Idle);
}

TEST(SpeedButtonState, NoInvalidateHoldsOffRepaintsForOnePass) {
    TKtSpeedButton button;
    int passes = 0;
    button.OnPaint = [&](TKtSpeedButton& sender, const TKtProcedure& defaultPaint, TButtonState&, bool&, bool) {
        ++passes;
        // Set before Repaint so that the request is dropped. The flag is cleared again by the end
        // of the paint and has to be set anew for each pass.
        sender.NoInvalidate = true;
        sender.Repaint();
        defaultPaint();
    };
    test::GrabImage(button);
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(button.NoInvalidate);
}

TEST(SpeedButtonState, OnPaintChangesAreForTheDrawingOnly) {
    TKtSpeedButton button;
    button.OnPaint = [](TKtSpeedButton&, const TKtProcedure&, TButtonState& state, bool& mouseInControl, bool) {
        // The handler gets references, but to values for this pass only: neither change reaches
        // State() or MouseInControl().
        state = TButtonState::Down;
        mouseInControl = true;
    };
    test::GrabImage(button);
    EXPECT_EQ(button.State(), TButtonState::Up);
    EXPECT_FALSE(button.MouseInControl());
}

TEST(SpeedButtonState, DefaultPaintGivesTheCanvasItsToolsBack) {
    TKtSpeedButton button;
    button.setText("Browse");
    // Proves that the handler ran; without it the checks inside could be skipped unnoticed.
    bool checked = false;
    button.OnPaint = [&](TKtSpeedButton& sender, const TKtProcedure& defaultPaint, TButtonState&, bool&, bool) {
        QPainter& canvas = *sender.Canvas();
        EXPECT_EQ(canvas.brush().color(), QColor(Qt::white));  // the button's own brush
        canvas.setBrush(Qt::green);
        canvas.setPen(Qt::blue);
        defaultPaint();
        EXPECT_EQ(canvas.brush().color(), QColor(Qt::green));
        EXPECT_EQ(canvas.pen().color(), QColor(Qt::blue));
        checked = true;
    };
    test::GrabImage(button);
    EXPECT_TRUE(checked);
    // The canvas exists only during a paint, which is why DefaultPaint throws when called from
    // outside one.
    EXPECT_EQ(button.Canvas(), nullptr);
    EXPECT_THROW(button.DefaultPaint(), EAssertionFailed);
}

TEST(SpeedButtonState, FailedPaintIsReportedAndTheButtonPaintsAgain) {
    int reported = 0;
    SetApplicationExceptionHandler([&](std::exception_ptr) { ++reported; });
    TKtSpeedButton button;
    int passes = 0;
    button.OnPaint = [&](TKtSpeedButton& sender, const TKtProcedure& defaultPaint, TButtonState& state, bool&, bool) {
        ++passes;
        if (passes == 1) {
            // Both the changed state and the repaint request come before the throw, and both have
            // to be dropped with the failed pass.
            state = TButtonState::Exclusive;
            sender.Repaint();
            throw std::runtime_error("paint failed");
        }
        defaultPaint();
    };
    test::GrabImage(button);
    EXPECT_EQ(passes, 1);  // no further pass after the failure
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(button.State(), TButtonState::Up);
    test::GrabImage(button);
    EXPECT_EQ(passes, 2);
    // The handler refers to a local variable and is set for the whole application, so it has to go
    // before the test returns.
    SetApplicationExceptionHandler({});
}

TEST(SpeedButtonState, DownWithoutGroupIsUpOnceTheMouseIsReleased) {
    ProbeButton button;
    button.ForceState(TButtonState::Down);
    // The paint itself corrects the state: no mouse button is held and there is no group to keep
    // the button down. With a group index the same forced state survives.
    test::GrabImage(button);
    EXPECT_EQ(button.State(), TButtonState::Up);

    button.SetGroupIndex(3);
    button.ForceState(TButtonState::Down);
    test::GrabImage(button);
    EXPECT_EQ(button.State(), TButtonState::Down);
}

TEST(SpeedButtonState, HighlightedFollowsTheThemesSetting) {
    const std::unique_ptr<QStyle> classic(QStyleFactory::create("Windows"));
    struct Case {
        QStyle* style;
        bool highlighted;
        bool highlightedXP;
        bool hot;
    };
    // With the classic style Highlighted makes the button hot and HighlightedXP does nothing; with
    // the application's own style, used where the pointer is null, it is the other way round.
    const Case cases[] = {
        {classic.get(), true, false, true},
        {classic.get(), false, true, false},
        {nullptr, true, false, false},
        {nullptr, false, true, true},
    };
    for (const Case& c : cases) {
        TKtSpeedButton button;
        if (c.style) button.setStyle(c.style);
        button.SetHighlighted(c.highlighted);
        button.SetHighlightedXP(c.highlightedXP);
        PaintLog log;
        Record(button, log);
        test::GrabImage(button);
        EXPECT_EQ(log.mouseInControl, c.hot);
        // The highlight reaches the drawing only; the button itself still knows that no mouse is
        // over it.
        EXPECT_FALSE(button.MouseInControl());
    }
}

TEST(SpeedButtonState, CrossingTheEdgeOfAHighlightedButtonDoesNotInvalidate) {
    const std::unique_ptr<QStyle> classic(QStyleFactory::create("Windows"));
    for (const bool highlighted : {true, false}) {
        QWidget window;
        window.resize(100, 60);
        auto* button = new TKtSpeedButton(&window);
        button->setStyle(classic.get());
        button->SetStyled(true);
        button->SetHighlighted(highlighted);
        PaintLog log;
        Record(*button, log);
        window.show();
        // Paint events reach a window only once it is exposed, and the first ones are worked off
        // here so that the count can start from zero.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        log.passes = 0;
        for (const QEvent::Type type : {QEvent::Enter, QEvent::Leave}) {
            QEvent crossing(type);
            QApplication::sendEvent(button, &crossing);
            // sendEvent returns at once while a repaint waits in the event queue, so the queue has
            // to be run before counting.
            QApplication::processEvents();
        }
        // A highlighted button already looks hot, so entering and leaving change nothing that
        // would need painting.
        EXPECT_EQ(log.passes > 0, !highlighted) << "highlighted " << highlighted;
        EXPECT_FALSE(button->MouseReallyInControl());
    }
}

TEST(SpeedButtonState, GroupKeepsOneButtonDown) {
    QWidget parent;
    auto* a = new TKtSpeedButton(&parent);
    auto* b = new TKtSpeedButton(&parent);
    auto* other = new TKtSpeedButton(&parent);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    other->SetGroupIndex(2);
    other->SetDown(true);

    a->SetDown(true);
    // A button held down by its group is Exclusive; Down is the state while it is being pressed.
    EXPECT_EQ(a->State(), TButtonState::Exclusive);
    QSignalSpy clicks(b, &QAbstractButton::clicked);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    EXPECT_EQ(a->State(), TButtonState::Up);
    EXPECT_TRUE(other->Down());

    QTest::mouseClick(b, Qt::LeftButton);  // without AllowAllUp one stays down
    EXPECT_TRUE(b->Down());
    b->SetAllowAllUp(true);
    // The setting spreads to the other button of the group, so both agree on whether all may be
    // up.
    EXPECT_TRUE(a->AllowAllUp());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(b->Down());

    TKtSpeedButton single;
    single.SetDown(true);  // no group: never down
    EXPECT_FALSE(single.Down());
}

TEST(SpeedButtonState, PressFollowsTheMouseInAndOut) {
    TKtSpeedButton button;
    const auto send = [&button](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        // held is what is still pressed after the event, so the release passes no button.
        QMouseEvent event(type, at, button.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    };
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    EXPECT_EQ(button.State(), TButtonState::Down);
    // Leaving with the button held only lifts the look; the press goes on, and coming back pushes
    // the button down again. The click comes with the release inside.
    send(QEvent::MouseMove, {60, 5}, Qt::LeftButton);
    EXPECT_EQ(button.State(), TButtonState::Up);
    send(QEvent::MouseMove, {6, 5}, Qt::LeftButton);
    EXPECT_EQ(button.State(), TButtonState::Down);
    send(QEvent::MouseButtonRelease, {6, 5}, Qt::NoButton);
    EXPECT_EQ(button.State(), TButtonState::Up);
    EXPECT_EQ(clicks.count(), 1);

    // The space key presses it too, and a paint meanwhile keeps it pressed.
    QTest::keyPress(&button, Qt::Key_Space);
    // No mouse button is held now, so the paint has to recognise the key as the reason for the
    // Down state.
    test::GrabImage(button);
    EXPECT_EQ(button.State(), TButtonState::Down);
    QTest::keyRelease(&button, Qt::Key_Space);
    EXPECT_EQ(button.State(), TButtonState::Up);
    EXPECT_EQ(clicks.count(), 2);
}

TEST(SpeedButtonState, NotificationNamingAnUngroupedDownButtonRaisesIt) {
    TKtSpeedButton button;
    button.SetGroupIndex(1);
    button.SetDown(true);
    button.SetGroupIndex(0);
    EXPECT_TRUE(button.Down());
    // Dropping the group index left the button down. Being named as the pressed button would
    // normally spare it, but with index 0 nothing entitles it to stay down.
    button.ButtonPressed(0, button);
    EXPECT_FALSE(button.Down());
    EXPECT_EQ(button.State(), TButtonState::Up);
}

TEST(SpeedButtonState, ColorThemeFallsBackToTheDefault) {
    TKtSpeedButton button;
    EXPECT_EQ(button.ColorTheme(), nullptr);
    EXPECT_EQ(&button.Theme(), &DefaultColorTheme());
    auto theme = std::make_unique<TKtColorTheme>();
    button.SetColorTheme(theme.get());
    EXPECT_EQ(button.ColorTheme(), theme.get());
    button.SetColorTheme(nullptr);
    EXPECT_EQ(button.ColorTheme(), nullptr);
    // Naming the default theme explicitly reads back as null, the same as having set none.
    button.SetColorTheme(&DefaultColorTheme());
    EXPECT_EQ(button.ColorTheme(), nullptr);

    button.SetColorTheme(theme.get());
    // The theme dies while the button still refers to it; the button has to notice and go back to
    // the default.
    theme.reset();
    EXPECT_EQ(button.ColorTheme(), nullptr);
    EXPECT_EQ(&button.Theme(), &DefaultColorTheme());
}

TEST(SpeedButtonState, OnWndProcSeesThePaintFirst) {
    TKtSpeedButton button;
    PaintLog log;
    Record(button, log);
    int paintsSeen = 0;
    button.OnWndProc = [&](QObject&, TKtMessage& message, bool& handled, const TKtNextWndProc&) {
        // Other events pass through untouched; marking the paint as handled keeps it from ever
        // reaching OnPaint.
        if (message.Event.type() != QEvent::Paint) return;
        ++paintsSeen;
        handled = true;
    };
    test::GrabImage(button);
    EXPECT_EQ(paintsSeen, 1);
    EXPECT_EQ(log.passes, 0);
}

}  // namespace
}  // namespace vantelm
