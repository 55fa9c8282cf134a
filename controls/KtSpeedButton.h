// The maker's glyph button: a flat or raised push button with a glyph and a
// caption, grouping and a Down state, which can instead be painted in a
// styled look from a colour theme, shown permanently hot, framed while idle,
// and drawn through an OnPaint hook. It is a QToolButton, so the keyboard
// and accessibility tools know it as a button; its painting is its own.
#pragma once

#include <QBrush>
#include <QMetaObject>
#include <QPen>
#include <QPixmap>
#include <QToolButton>

#include <functional>

#include "controls/KtColorTheme.h"
#include "controls/KtCommon.h"
#include "controls/KtSpeedButtonLayout.h"

class QPainter;

namespace vantelm {

enum class TButtonState { Up = 0, Disabled = 1, Down = 2, Exclusive = 3 };

class TKtSpeedButton;

// May paint instead of the button or around DefaultPaint, and may change the
// state and hot flag for this drawing only.
using TKtSpeedButtonPaintEvent =
    std::function<void(TKtSpeedButton& sender, const TKtProcedure& defaultPaint, TButtonState& state,
                       bool& mouseInControl, bool mouseReallyInControl)>;

class TKtSpeedButton : public TKtHookedControl<QToolButton> {
    Q_OBJECT

public:
    enum class TPaintPass { Idle, Painting, Again };

    explicit TKtSpeedButton(QWidget* parent = nullptr);
    ~TKtSpeedButton() override;

    // The glyph; one without transparency of its own is drawn with the
    // colour of its bottom-left pixel transparent.
    const QPixmap& Glyph() const { return FGlyph; }
    void SetGlyph(const QPixmap& glyph);
    // How many pictures side by side the glyph holds for the plain look:
    // up, disabled, down and exclusive.
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);

    // Buttons of the same parent with the same GroupIndex other than 0 are
    // exclusive: one of them is Down at a time.
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    bool Down() const { return FDown; }
    void SetDown(bool value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value);

    bool Styled() const { return FStyled; }
    void SetStyled(bool value);
    bool StyledOnXP() const { return FStyledOnXP; }
    void SetStyledOnXP(bool value);
    bool Highlighted() const { return FHighlighted; }
    void SetHighlighted(bool value);
    bool HighlightedXP() const { return FHighlightedXP; }
    void SetHighlightedXP(bool value);
    bool DrawFrame() const { return FDrawFrame; }
    void SetDrawFrame(bool value);
    // Shows the button pressed while it is up (for an owner control).
    bool PressedLook() const { return FPressedLook; }
    void SetPressedLook(bool value);

    bool EffectiveStyled() const;
    bool EffectiveHighlighted() const;

    // Null while the shared default theme is in use.
    TKtColorTheme* ColorTheme() const { return FColorTheme; }
    void SetColorTheme(TKtColorTheme* theme);
    TKtColorTheme& Theme() const { return FColorTheme ? *FColorTheme : DefaultColorTheme(); }

    // While set, Invalidate and Repaint do nothing; every paint clears it.
    bool NoInvalidate = false;
    void Invalidate();
    void Repaint();

    TKtSpeedButtonPaintEvent OnPaint;
    TKtControlEvents Events;

    TButtonState State() const { return FState; }
    bool MouseInControl() const { return FMouseInControl; }
    bool MouseReallyInControl() const { return FMouseReallyInControl; }
    TPaintPass PaintPass() const { return FPaintPass; }
    // The painter of the paint under way; null outside painting.
    QPainter* Canvas() const { return FCanvas; }

    // Sets the canvas up with the button's own brush, pen and font and draws
    // the button's look.
    void DefaultPaint();

    // The group notification: a button of the group went down.
    void ButtonPressed(int groupIndex, TKtSpeedButton& sender);

    void WndProc(TKtMessage& message) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

    virtual void Paint();
    virtual void PaintButton();
    // Runs paint with the canvas set to the button's own brush, pen and
    // font, and gives the canvas its brush and pen back afterwards. A
    // descendant that overrides PaintButton draws its base look this way.
    void PaintWithOwnTools(const TKtProcedure& paint);

    TButtonState FState = TButtonState::Up;
    bool FMouseInControl = false;
    bool FMouseReallyInControl = false;

private:
    void PaintPlainButton();
    void PaintStyledButton();
    void DrawButtonFrame(const QColor& color);
    QSize CaptionSize() const;
    QPixmap PlainGlyph() const;
    void UpdateExclusive();
    void BaseMouseEnter();
    void BaseMouseLeave();
    void Pressed();
    void Released();
    void Clicked();

    QPixmap FGlyph;
    int FNumGlyphs = 1;
    TButtonLayout FLayout = TButtonLayout::GlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    bool FTransparent = true;
    bool FFlat = false;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;

    bool FPressedLook = false;
    bool FHighlighted = false;
    bool FHighlightedXP = false;
    bool FStyled = false;
    bool FStyledOnXP = false;
    bool FDrawFrame = false;
    TKtColorTheme* FColorTheme = nullptr;
    QMetaObject::Connection FThemeWatch;
    TPaintPass FPaintPass = TPaintPass::Idle;
    QBrush FBrush{Qt::white};
    QPen FPen{Qt::black};
    QPainter* FCanvas = nullptr;
};

}  // namespace vantelm
