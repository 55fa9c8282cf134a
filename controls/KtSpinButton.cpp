/*
 * Runs a pair of arrow buttons that report steps through OnUpClick and OnDownClick. A left press
 * enters at ButtonMouseDown, which steps once and starts the timer; RepeatTick then steps on until
 * ButtonMouseUp stops it. FHeldButton ties these together: null means no press is running, and
 * both the tick and the painting end a press whose mouse button is no longer down. Keys take a
 * separate path that changes only the pressed looks. Painting goes through PaintChildButton, which
 * lends a button without a glyph a default arrow for that one paint.
 */
#include "controls/KtSpinButton.h"

#include <QKeyEvent>
#include <QPainter>

#include "controls/KtColors.h"
#include "controls/KtGlyphs.h"
#include "controls/KtSpinSpeedButton.h"
#include "controls/SpinButtonLook.h"
#include "controls/SpinGlyphs.h"
#include "controls/SpinRepeat.h"

namespace vantelm {

TKtSpinButton::TKtSpinButton(QWidget* parent)
    : TKtHookedWindow(parent), FRepeatTimer(this), FPointer(&SystemPointerState()) {
    // Tells Qt not to erase the background first, which holds as long as LayoutButtons covers the
    // whole area with the two buttons.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Not a Tab stop: a click on an arrow goes to the focus control.
    setFocusPolicy(Qt::NoFocus);
    // Running only while an interval is set: 0 is idle.
    FRepeatTimer.SetInterval(0);
    FRepeatTimer.SetOnTimer([this](TKtTimer&) { RepeatTick(); });
    FUpButton = new TKtSpinSpeedButton(*this);
    FUpButton->setObjectName(QStringLiteral("UpButton"));
    FUpButton->setAccessibleName(QStringLiteral("Up"));
    FDownButton = new TKtSpinSpeedButton(*this);
    FDownButton->setObjectName(QStringLiteral("DownButton"));
    FDownButton->setAccessibleName(QStringLiteral("Down"));
    // The pair as a whole is a control to accessibility tools too.
    setAccessibleName(QStringLiteral("Step up or down"));
    // From here on FFocusedButton is never null, which KeyLook and FocusedButton() rely on when
    // they dereference it.
    FFocusedButton = FUpButton;
    resize(20, 25);
}

TKtSpinButton::~TKtSpinButton() = default;

// Does nothing unless the control is enabled and a Tab stop. With the constructor's NoFocus policy
// the space key's button therefore stays the up button.
void TKtSpinButton::SetFocusedButton(TKtSpinSpeedButton& button) {
    if (!(focusPolicy() & Qt::TabFocus) || !isEnabled() || &button == FFocusedButton) return;
    FFocusedButton = &button;
    if (hasFocus()) update();
}

// Turning one look on turns the other off, so both buttons are updated. If Down is pressed while
// Up is held, FUpPressed is already false when Up is released, and that release returns at the
// first test.
void TKtSpinButton::SetUpPressed(bool value) {
    if (value == FUpPressed) return;
    FUpPressed = value;
    if (value) FDownPressed = false;
    FUpButton->SetPressedLook(FUpPressed);
    FDownButton->SetPressedLook(FDownPressed);
}

void TKtSpinButton::SetDownPressed(bool value) {
    if (value == FDownPressed) return;
    FDownPressed = value;
    if (value) FUpPressed = false;
    FUpButton->SetPressedLook(FUpPressed);
    FDownButton->SetPressedLook(FDownPressed);
}

// Reads the up button alone. SetUpButton and SetDownButton can make the two differ, and then this
// does not speak for the down button.
bool TKtSpinButton::Flat() const { return FUpButton->Flat(); }

void TKtSpinButton::SetFlat(bool value) {
    FUpButton->SetFlat(value);
    FDownButton->SetFlat(value);
    // Flat buttons do not overlap while raised classic ones do, so the geometry has to be worked
    // out again.
    LayoutButtons();
}

// True only when both buttons are highlighted, unlike the getters that ask the up button alone.
bool TKtSpinButton::FlatHighlighted() const { return FUpButton->Highlighted() && FDownButton->Highlighted(); }

void TKtSpinButton::SetFlatHighlighted(bool value) {
    FUpButton->SetHighlighted(value);
    FDownButton->SetHighlighted(value);
    LayoutButtons();
}

bool TKtSpinButton::Styled() const { return FUpButton->Styled(); }

void TKtSpinButton::SetStyled(bool value) {
    FUpButton->SetStyled(value);
    FDownButton->SetStyled(value);
}

bool TKtSpinButton::StyledOnXP() const { return FUpButton->StyledOnXP(); }

void TKtSpinButton::SetStyledOnXP(bool value) {
    FUpButton->SetStyledOnXP(value);
    FDownButton->SetStyledOnXP(value);
}

const QPixmap& TKtSpinButton::UpGlyph() const { return FUpButton->Glyph(); }
void TKtSpinButton::SetUpGlyph(const QPixmap& glyph) { FUpButton->SetGlyph(glyph); }
const QPixmap& TKtSpinButton::DownGlyph() const { return FDownButton->Glyph(); }
void TKtSpinButton::SetDownGlyph(const QPixmap& glyph) { FDownButton->SetGlyph(glyph); }
int TKtSpinButton::UpNumGlyphs() const { return FUpButton->NumGlyphs(); }
void TKtSpinButton::SetUpNumGlyphs(int value) { FUpButton->SetNumGlyphs(value); }
int TKtSpinButton::DownNumGlyphs() const { return FDownButton->NumGlyphs(); }
void TKtSpinButton::SetDownNumGlyphs(int value) { FDownButton->SetNumGlyphs(value); }

// The button's place, its group and its press stay with the spin button,
// which lays it out and runs it.
static void CopyButtonSettings(TKtSpinSpeedButton& to, const TKtSpinSpeedButton& from) {
    // Handing a button back to its own setter, as in SetUpButton(UpButton()), has nothing to copy.
    if (&to == &from) return;
    to.SetGlyph(from.Glyph());
    to.SetNumGlyphs(from.NumGlyphs());
    to.SetLayout(from.Layout());
    to.SetMargin(from.Margin());
    to.SetSpacing(from.Spacing());
    to.SetTransparent(from.Transparent());
    to.SetFlat(from.Flat());
    to.SetStyled(from.Styled());
    to.SetStyledOnXP(from.StyledOnXP());
    to.SetHighlighted(from.Highlighted());
    to.SetHighlightedXP(from.HighlightedXP());
    to.SetDrawFrame(from.DrawFrame());
    to.SetColorTheme(from.ColorTheme());
    // Its own setting, not one its disabled spin button imposes.
    to.setEnabled(!from.testAttribute(Qt::WA_ForceDisabled));
}

void TKtSpinButton::SetUpButton(const TKtSpinSpeedButton& button) {
    CopyButtonSettings(*FUpButton, button);
    // The copied flat and styled settings decide how LayoutButtons splits the height.
    LayoutButtons();
}

void TKtSpinButton::SetDownButton(const TKtSpinSpeedButton& button) {
    CopyButtonSettings(*FDownButton, button);
    LayoutButtons();
}

void TKtSpinButton::LayoutButtons() {
    const int w = width();
    const int h = height();
    if (FUpButton->EffectiveStyled() || Flat() || ThemesActive(*this)) {
        // The odd row goes to the up button: a height of 25 gives 13 and 12, with no overlap.
        FUpButton->setGeometry(0, 0, w, (h + 1) / 2);
        FDownButton->setGeometry(0, FUpButton->height(), w, h - FUpButton->height());
    } else {
        // The raised classic buttons share their border line.
        FUpButton->setGeometry(0, 0, w, h / 2 + 1);
        // Starts on the up button's last row. At a height of 25 the up button has rows 0 to 12 and
        // this one rows 12 to 24, so row 12 is the shared line.
        FDownButton->setGeometry(0, FUpButton->height() - 1, w, h - FUpButton->height() + 1);
    }
}

void TKtSpinButton::SpinUp(int count) {
    // Calling an empty std::function throws, so a control without a handler has to skip the call.
    if (OnUpClick) OnUpClick(*this, count);
}

void TKtSpinButton::SpinDown(int count) {
    if (OnDownClick) OnDownClick(*this, count);
}

void TKtSpinButton::ButtonMouseDown(TKtSpinSpeedButton& button, Qt::MouseButton mouseButton) {
    if (mouseButton != Qt::LeftButton) return;
    // The held button and the timer are set before the first step. A handler that ends the press
    // through ButtonMouseUp then really stops it; started afterwards, the timer would run on with
    // nothing held.
    FHeldButton = &button;
    SetFocusedButton(button);
    QWidget* focus = FFocusControl;
    // A focus control that is set but cannot take the focus leaves it where it is. The spin button
    // takes the focus itself only when no focus control is set.
    if (focus && (focus->focusPolicy() & Qt::TabFocus) && focus->isEnabled() && focus->isVisible() &&
        !focus->hasFocus())
        focus->setFocus(Qt::OtherFocusReason);
    else if (!focus && (focusPolicy() & Qt::TabFocus) && !hasFocus() && isEnabled() && isVisible())
        setFocus(Qt::OtherFocusReason);
    FRepeatTimer.Tag = 0;
    // A negative pause would turn into a huge unsigned interval, so it becomes 0. That leaves the
    // timer idle, and the press steps just once.
    FRepeatTimer.SetInterval(static_cast<uint32_t>(std::max(InitRepeatPause, 0)));
    if (&button == FUpButton)
        SpinUp(1);
    else
        SpinDown(1);
}

void TKtSpinButton::ButtonMouseUp(TKtSpinSpeedButton& button, Qt::MouseButton mouseButton) {
    // A second call for the same press finds no held button and does nothing, so the tick, the
    // painting and the real release may all end it.
    if (mouseButton != Qt::LeftButton || !FHeldButton) return;
    FRepeatTimer.SetInterval(0);
    FHeldButton = nullptr;
    // PaintChildButton may have forced the pressed look on the held button, so it has to be drawn
    // again.
    button.Invalidate();
}

void TKtSpinButton::RepeatTick() {
    if (!FHeldButton) return;
    // The release may never reach the button, for instance when another window takes it, so each
    // tick asks for the real state of the mouse button.
    if (!FPointer->LeftButtonHeld()) {
        ButtonMouseUp(*FHeldButton, Qt::LeftButton);
        return;
    }
    const QPoint cursor = mapFromGlobal(FPointer->CursorPos());
    // The distance counts from the top of the held button. With the down button at y 13 and the
    // cursor at y 40, d is 27; above the button it is negative.
    const int d = cursor.y() - FHeldButton->y();
    const bool up = FHeldButton == FUpButton;
    int64_t rate = SpinRate(up ? TSpinDirection::Up : TSpinDirection::Down, d, FHeldButton->height(), SpinFactor,
                            rect().contains(cursor));
    // Tag holds the extra steps the last pace asked for: 0 gives one step, 2 gives three in a
    // single call.
    const int steps = FRepeatTimer.Tag + 1;
    if (rate > 0) {
        if (up)
            SpinUp(steps);
        else
            SpinDown(steps);
    } else {
        // No step this time, but the timer keeps going at the slowest pace, so stepping resumes
        // when the cursor comes back.
        rate = 1;
    }
    // The step may have released the button (an error box, say).
    if (!FHeldButton) return;
    // Sets the wait and the step count for the next tick, so InitRepeatPause counts only before
    // the first one.
    const TRepeatPace pace = RepeatPace(rate, RepeatPause);
    FRepeatTimer.SetInterval(pace.Interval);
    FRepeatTimer.Tag = pace.Tag;
}

void TKtSpinButton::PaintChildButton(TKtSpinSpeedButton& button, const TKtProcedure& defaultPaint, TButtonState& state,
                                     bool& mouseInControl, bool mouseReallyInControl) {
    (void)mouseInControl;
    const bool loadDefault = button.Glyph().isNull();
    const int numGlyphs = button.NumGlyphs();
    if (loadDefault) {
        // Set before each glyph change made while painting, because a repaint asked for here would
        // lead to another paint and another change, without end.
        button.NoInvalidate = true;
        const QImage arrow =
            LoadGlyphResource(&button == FUpButton ? QStringLiteral("KTUPGLYPH") : QStringLiteral("KTDOWNGLYPH"));
        button.SetGlyph(GlyphWithTransparentColor(arrow, Qt::white));
        button.SetNumGlyphs(1);
    }
    // Comes before the state is chosen, so a press that is already over does not get the pressed
    // look below.
    if (FHeldButton && !FPointer->LeftButtonHeld()) ButtonMouseUp(*FHeldButton, Qt::LeftButton);
    // With distance spinning the cursor may leave the held button, whose state then goes back to
    // Up although it still repeats. It is drawn as Down for as long as it is held.
    if (&button == FHeldButton && state == TButtonState::Up && SpinFactor > 0) state = TButtonState::Down;
    PaintButtonFace(button, defaultPaint, state, mouseReallyInControl);
    if (loadDefault) {
        // The default arrows are drawn, never kept.
        button.NoInvalidate = true;
        button.SetGlyph(QPixmap());
        button.SetNumGlyphs(numGlyphs);
    }
}

void TKtSpinButton::PaintButtonFace(TKtSpinSpeedButton& button, const TKtProcedure& defaultPaint, TButtonState state,
                                    bool mouseReallyInControl) {
    QPainter& canvas = *button.Canvas();
    if (button.EffectiveStyled() || !ThemesActive(button)) {
        // Fills the background first because a transparent button's own painting leaves it
        // untouched.
        canvas.fillRect(button.rect(), ToQColor(clBtnFace));
        defaultPaint();
        return;
    }
    DrawThemedSpinPart(canvas, button, &button == FUpButton ? TSpinPart::Up : TSpinPart::Down,
                       ThemedSpinState(state, mouseReallyInControl));
}

void TKtSpinButton::WndProc(TKtMessage& message) {
    // The base class handles the message first, so the new size is dealt with before the buttons
    // are placed.
    TKtHookedWindow::WndProc(message);
    if (message.Event.type() == QEvent::Resize) LayoutButtons();
}

void TKtSpinButton::CreateWnd() {
    TKtCreateParams params = WidgetCreateParams(*this, QString(), QStringLiteral("TKtSpinButton"));
    // CreateParams gets its chance to change the parameters before they are applied.
    CreateParams(params);
    ApplyCreateParams(*this, params);
}

bool TKtSpinButton::KeyLook(int key, bool pressed) {
    TKtSpinSpeedButton* button = nullptr;
    switch (key) {
        case Qt::Key_Space: button = FFocusedButton; break;
        case Qt::Key_Up: button = FUpButton; break;
        case Qt::Key_Down: button = FDownButton; break;
        default: return false;
    }
    // An arrow key also makes its button the one that space acts on, within the limits of
    // SetFocusedButton.
    if (key != Qt::Key_Space) SetFocusedButton(*button);
    if (button == FUpButton)
        SetUpPressed(pressed);
    else
        SetDownPressed(pressed);
    return true;
}

void TKtSpinButton::keyPressEvent(QKeyEvent* event) {
    // Repeats of a held key do no harm here, as setting a look that is already on returns at once.
    if (!KeyLook(event->key(), true)) QWidget::keyPressEvent(event);
}

void TKtSpinButton::keyReleaseEvent(QKeyEvent* event) {
    // Qt sends a release between the repeats of a held key; acting on it would make the pressed
    // look flicker.
    if (event->isAutoRepeat()) return;
    if (!KeyLook(event->key(), false)) QWidget::keyReleaseEvent(event);
}

}  // namespace vantelm
