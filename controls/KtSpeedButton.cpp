/*
 * Drives a glyph button's state, grouping, hover tracking and painting. Qt's pressed, released and
 * clicked signals move FState, while FDown is the lasting group state, changed in SetDown and
 * ButtonPressed. Visible changes ask for drawing through Invalidate or Repaint, and paintEvent
 * opens the painter that Paint and the drawing methods share as FCanvas. Paint first brings state
 * and hover up to date, then lends adjusted values to OnPaint or DefaultPaint and puts them back.
 * Hover is held twice: FMouseReallyInControl follows the mouse, FMouseInControl is the hot look.
 */
#include "controls/KtSpeedButton.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

#include "controls/ApplicationErrors.h"
#include "controls/KtGlyphs.h"
#include "platform/Exceptions.h"

namespace vantelm {

namespace {

// Gives the canvas back the brush and pen it had, also when painting fails.
class TCanvasToolsKeeper {
public:
    explicit TCanvasToolsKeeper(QPainter& canvas) : FCanvas(canvas), FBrush(canvas.brush()), FPen(canvas.pen()) {}
    ~TCanvasToolsKeeper() {
        FCanvas.setBrush(FBrush);
        FCanvas.setPen(FPen);
    }
    TCanvasToolsKeeper(const TCanvasToolsKeeper&) = delete;
    TCanvasToolsKeeper& operator=(const TCanvasToolsKeeper&) = delete;

private:
    QPainter& FCanvas;
    QBrush FBrush;
    QPen FPen;
};

}  // namespace

TKtSpeedButton::TKtSpeedButton(QWidget* parent) : TKtHookedControl(parent) {
    resize(23, 22);
    setAttribute(Qt::WA_Hover, false);
    DefaultColorTheme();
    connect(this, &QAbstractButton::pressed, this, [this] { Pressed(); });
    connect(this, &QAbstractButton::released, this, [this] { Released(); });
    connect(this, &QAbstractButton::clicked, this, [this] { Clicked(); });
}

TKtSpeedButton::~TKtSpeedButton() { disconnect(FThemeWatch); }

void TKtSpeedButton::SetGlyph(const QPixmap& glyph) {
    FGlyph = glyph;
    Invalidate();
}

void TKtSpeedButton::SetNumGlyphs(int value) {
    value = std::clamp(value, 1, 4);
    if (ChangeValue(FNumGlyphs, value)) Invalidate();
}

void TKtSpeedButton::SetLayout(TButtonLayout value) {
    if (ChangeValue(FLayout, value)) Invalidate();
}

void TKtSpeedButton::SetMargin(int value) {
    // Values below -1 are ignored, not clamped as in SetNumGlyphs.
    if (value == FMargin || value < -1) return;
    FMargin = value;
    Invalidate();
}

void TKtSpeedButton::SetSpacing(int value) {
    if (ChangeValue(FSpacing, value)) Invalidate();
}

void TKtSpeedButton::SetTransparent(bool value) {
    if (ChangeValue(FTransparent, value)) Invalidate();
}

void TKtSpeedButton::SetFlat(bool value) {
    if (ChangeValue(FFlat, value)) Invalidate();
}

void TKtSpeedButton::SetGroupIndex(int value) {
    if (value == FGroupIndex) return;
    FGroupIndex = value;
    // SetDown mirrors FDown with setChecked, which Qt ignores on a button that is not checkable.
    setCheckable(value != 0);
    UpdateExclusive();
}

void TKtSpeedButton::SetDown(bool value) {
    if (FGroupIndex == 0) value = false;
    if (value == FDown) return;
    // Without AllowAllUp a down button refuses to come up by itself. With A down, A.SetDown(false)
    // ends here; B.SetDown(true) notifies the group, and A's ButtonPressed clears its FDown
    // directly, past this test.
    if (FDown && !FAllowAllUp) return;
    // Set before UpdateExclusive runs, because the siblings read it through sender.Down() to
    // decide whether they must come up.
    FDown = value;
    setChecked(value);
    if (value) {
        if (FState == TButtonState::Up) Invalidate();
        FState = TButtonState::Exclusive;
        UpdateExclusive();
    } else {
        FState = TButtonState::Up;
        Repaint();
    }
}

void TKtSpeedButton::SetAllowAllUp(bool value) {
    if (value == FAllowAllUp) return;
    FAllowAllUp = value;
    UpdateExclusive();
}

void TKtSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || parentWidget() == nullptr) return;
    const auto group = parentWidget()->findChildren<TKtSpeedButton*>(Qt::FindDirectChildrenOnly);
    // The sender is among the children found, so ButtonPressed has to tell it from its siblings.
    for (TKtSpeedButton* button : group) button->ButtonPressed(FGroupIndex, *this);
}

void TKtSpeedButton::ButtonPressed(int groupIndex, TKtSpeedButton& sender) {
    if (groupIndex == FGroupIndex && &sender != this) {
        if (sender.Down() && FDown) {
            FDown = false;
            setChecked(false);
            FState = TButtonState::Up;
            if (FTransparent)
                Invalidate();
            else
                Repaint();
        }
        // Siblings take over the sender's flag, so a button joining through SetGroupIndex also
        // brings its own AllowAllUp to the group. The field is written directly, since
        // SetAllowAllUp would notify the group again.
        FAllowAllUp = sender.AllowAllUp();
    }
    // A button taken out of its group keeps its Down until told so.
    if (&sender == this && FGroupIndex == 0 && FDown) {
        FDown = false;
        setChecked(false);
        FState = TButtonState::Up;
        Repaint();
    }
}

void TKtSpeedButton::nextCheckState() {
    // Down follows the group's rules in Clicked, not Qt's toggling.
}

void TKtSpeedButton::Pressed() {
    // A button that is already down stays Exclusive while it is pressed.
    if (FDown) return;
    FState = TButtonState::Down;
    Invalidate();
}

void TKtSpeedButton::Released() {
    if (FGroupIndex == 0)
        FState = TButtonState::Up;
    else
        FState = FDown ? TButtonState::Exclusive : TButtonState::Up;
    Invalidate();
}

void TKtSpeedButton::Clicked() {
    // Qt emits released before clicked, so Released has already set FState from the old FDown. For
    // a group button that is up, this means Up first and then Exclusive, once SetDown goes
    // through.
    if (FGroupIndex != 0) SetDown(!FDown);
}

bool TKtSpeedButton::EffectiveStyled() const { return ThemesActive(*this) ? FStyledOnXP : FStyled; }

bool TKtSpeedButton::EffectiveHighlighted() const { return ThemesActive(*this) ? FHighlightedXP : FHighlighted; }

void TKtSpeedButton::SetStyled(bool value) {
    // Only the property of the pair that EffectiveStyled reads at the moment can change the look,
    // so the other one is stored without repainting.
    if (ChangeValue(FStyled, value) && !ThemesActive(*this)) Invalidate();
}

void TKtSpeedButton::SetStyledOnXP(bool value) {
    if (ChangeValue(FStyledOnXP, value) && ThemesActive(*this)) Invalidate();
}

void TKtSpeedButton::SetHighlighted(bool value) {
    // A button that is already hot looks the same when highlighted, so it needs no repaint.
    if (ChangeValue(FHighlighted, value) && !FMouseInControl && !ThemesActive(*this)) Invalidate();
}

void TKtSpeedButton::SetHighlightedXP(bool value) {
    if (ChangeValue(FHighlightedXP, value) && !FMouseInControl && ThemesActive(*this)) Invalidate();
}

void TKtSpeedButton::SetDrawFrame(bool value) {
    if (ChangeValue(FDrawFrame, value) && !FMouseReallyInControl) Invalidate();
}

void TKtSpeedButton::SetPressedLook(bool value) {
    if (ChangeValue(FPressedLook, value) && FState == TButtonState::Up) Invalidate();
}

void TKtSpeedButton::SetColorTheme(TKtColorTheme* theme) {
    // The shared default theme is held as null: Theme() then looks it up at each call, and it
    // needs no watch.
    if (theme == &DefaultColorTheme()) theme = nullptr;
    if (theme == FColorTheme) return;
    // Without this, the destruction of the previous theme would later clear the pointer to the new
    // one.
    disconnect(FThemeWatch);
    FColorTheme = theme;
    if (theme != nullptr) FThemeWatch = connect(theme, &QObject::destroyed, this, [this] { FColorTheme = nullptr; });
    if (EffectiveStyled()) Invalidate();
}

void TKtSpeedButton::Invalidate() {
    if (!NoInvalidate) update();
}

void TKtSpeedButton::Repaint() {
    if (NoInvalidate) return;
    // Inside a pass Qt would refuse a nested repaint: the pass takes it as
    // a request for one more pass.
    if (FPaintPass != TPaintPass::Idle)
        Paint();
    else
        repaint();
}

void TKtSpeedButton::WndProc(TKtMessage& message) {
    const QEvent::Type type = message.Event.type();
    if (type == QEvent::Enter || type == QEvent::Leave) {
        const bool wasInside = FMouseReallyInControl;
        // Must come before BaseMouseEnter, which may repaint at once: Paint copies this flag over
        // FMouseInControl, and a stale false would wipe out the hot look.
        TrackMouseInside(message.Event, FMouseReallyInControl);
        if (wasInside != FMouseReallyInControl) {
            // For a permanently hot button, moving the flag here makes BaseMouseEnter and
            // BaseMouseLeave find nothing to change, so they skip their repaint.
            if (EffectiveHighlighted())
                FMouseInControl = FMouseReallyInControl;
            else if (EffectiveStyled())
                Invalidate();
        }
        if (type == QEvent::Enter)
            BaseMouseEnter();
        else
            BaseMouseLeave();
    }
    TKtHookedControl::WndProc(message);
    Events.Notify(*this, message.Event);
    // Styles switch hover repaints on when they polish a button; the hot
    // look here follows the tracking above only.
    if (type == QEvent::Polish || type == QEvent::StyleChange) setAttribute(Qt::WA_Hover, false);
}

void TKtSpeedButton::BaseMouseEnter() {
    if ((FFlat || ThemesActive(*this)) && !FMouseInControl && isEnabled() && QWidget::mouseGrabber() == nullptr) {
        FMouseInControl = true;
        Repaint();
    }
}

void TKtSpeedButton::BaseMouseLeave() {
    if ((FFlat || ThemesActive(*this)) && FMouseInControl && isEnabled() && !isDown()) {
        FMouseInControl = false;
        Invalidate();
    }
}

void TKtSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    FCanvas = &painter;
    // Guarded keeps an error from leaving the paint event, so FCanvas is also cleared after a
    // failed paint, before the painter it points to is gone.
    Guarded([this] { Paint(); });
    FCanvas = nullptr;
}

void TKtSpeedButton::Paint() {
    if (FPaintPass != TPaintPass::Idle) {
        FPaintPass = TPaintPass::Again;
        return;
    }
    // A Repaint during drawing comes back into Paint, turns Painting into Again and returns; the
    // loop then draws once more. An OnPaint handler that calls Repaint every time would keep it
    // going forever.
    do {
        FPaintPass = TPaintPass::Painting;
        FGlyph = TransparentGlyph(FGlyph);
        FCanvas->setBrush(FBrush);
        FCanvas->setPen(FPen);
        // Disabled is worked out at paint time. Once enabled again, a down group button goes back
        // to Exclusive and others to Up.
        if (!isEnabled())
            FState = TButtonState::Disabled;
        else if (FState == TButtonState::Disabled)
            FState = FGroupIndex != 0 && FDown ? TButtonState::Exclusive : TButtonState::Up;
        // Checks the hover flag against the real cursor position, in the parent's coordinates as
        // geometry() is. It can only turn the flag off; turning it on is left to the Enter event.
        if (FMouseReallyInControl && parentWidget() != nullptr)
            FMouseReallyInControl = geometry().contains(parentWidget()->mapFromGlobal(QCursor::pos()));
        // A press let go elsewhere, which the button never heard of.
        if (FState == TButtonState::Down && !(QGuiApplication::mouseButtons() & Qt::LeftButton) && !isDown() &&
            FGroupIndex == 0)
            FState = TButtonState::Up;
        FMouseInControl = FMouseReallyInControl;
        FCanvas->setFont(font());

        // Kept after the corrections above, which therefore last, and before the adjustments
        // below, which hold for this pass only.
        const TButtonState keptState = FState;
        if (FPressedLook && FState == TButtonState::Up) FState = TButtonState::Down;
        const bool keptMouseInControl = FMouseInControl;
        if (EffectiveHighlighted()) FMouseInControl = true;
        const auto restore = [&] {
            FMouseInControl = keptMouseInControl;
            FState = keptState;
            NoInvalidate = false;
        };
        try {
            if (OnPaint) {
                const TKtSpeedButtonPaintEvent handler = OnPaint;
                // The handler receives the fields themselves by reference, so what it changes
                // before calling defaultPaint is in force during that drawing.
                handler(
                    *this, [this] { DefaultPaint(); }, FState, FMouseInControl, FMouseReallyInControl);
            } else
                DefaultPaint();
        } catch (...) {
            restore();
            // A pass asked for meanwhile is dropped with the failed one; left
            // pending it would keep the button from ever painting again.
            FPaintPass = TPaintPass::Idle;
            throw;
        }
        restore();
        if (FPaintPass == TPaintPass::Painting) FPaintPass = TPaintPass::Idle;
    } while (FPaintPass != TPaintPass::Idle);
}

void TKtSpeedButton::DefaultPaint() {
    // An OnPaint handler may have changed the canvas before calling this, so the button's own
    // tools are set again.
    PaintWithOwnTools([this] { PaintButton(); });
}

void TKtSpeedButton::PaintWithOwnTools(const TKtProcedure& paint) {
    // Only a paint under way has a canvas to draw on.
    if (FCanvas == nullptr) throw EAssertionFailed();
    const TCanvasToolsKeeper keeper(*FCanvas);
    FCanvas->setBrush(FBrush);
    FCanvas->setPen(FPen);
    FCanvas->setFont(font());
    paint();
}

void TKtSpeedButton::PaintButton() {
    if (EffectiveStyled())
        PaintStyledButton();
    else
        PaintPlainButton();
}

}  // namespace vantelm
