// A small control of two arrow buttons. Pressing one steps at once and,
// while held, repeats after a first pause at a steady pace; dragging the
// cursor beyond the held button speeds the repetition up with the square of
// the distance.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "controls/KtCommon.h"
#include "controls/KtSpeedButton.h"
#include "controls/KtTimer.h"
#include "controls/PointerState.h"

namespace vantelm {

class TKtSpinSpeedButton;

class TKtSpinButton : public TKtHookedWindow<QWidget> {
    Q_OBJECT

public:
    using TKtSpinEvent = std::function<void(TKtSpinButton& sender, int spinnedBy)>;

    explicit TKtSpinButton(QWidget* parent = nullptr);
    ~TKtSpinButton() override;

    TKtSpinSpeedButton& UpButton() const { return *FUpButton; }
    TKtSpinSpeedButton& DownButton() const { return *FDownButton; }
    // The owned buttons stay; they take over the given one's settings.
    void SetUpButton(const TKtSpinSpeedButton& button);
    void SetDownButton(const TKtSpinSpeedButton& button);
    // The button held down with the left mouse button, or null.
    TKtSpinSpeedButton* HeldButton() const { return FHeldButton; }
    TKtTimer& RepeatTimer() { return FRepeatTimer; }

    // Milliseconds before the first repetition and between the later ones.
    int InitRepeatPause = 400;
    int RepeatPause = 100;
    // Pixels of drag per speed level; 0 or less switches distance spinning
    // off.
    int SpinFactor = 15;

    // Takes the keyboard focus when a button is pressed.
    QWidget* FocusControl() const { return FFocusControl; }
    void SetFocusControl(QWidget* control) { FFocusControl = control; }

    // The button the space key acts on.
    TKtSpinSpeedButton& FocusedButton() const { return *FFocusedButton; }
    void SetFocusedButton(TKtSpinSpeedButton& button);
    // The key-held looks; at most one is on.
    bool UpPressed() const { return FUpPressed; }
    void SetUpPressed(bool value);
    bool DownPressed() const { return FDownPressed; }
    void SetDownPressed(bool value);

    bool Flat() const;
    void SetFlat(bool value);
    bool FlatHighlighted() const;
    void SetFlatHighlighted(bool value);
    bool Styled() const;
    void SetStyled(bool value);
    bool StyledOnXP() const;
    void SetStyledOnXP(bool value);
    // Without a glyph of their own the buttons draw the default arrows.
    const QPixmap& UpGlyph() const;
    void SetUpGlyph(const QPixmap& glyph);
    const QPixmap& DownGlyph() const;
    void SetDownGlyph(const QPixmap& glyph);
    int UpNumGlyphs() const;
    void SetUpNumGlyphs(int value);
    int DownNumGlyphs() const;
    void SetDownNumGlyphs(int value);

    TKtSpinEvent OnUpClick;
    TKtSpinEvent OnDownClick;

    // Where the repeat cycle reads the cursor and the mouse button.
    void SetPointerState(const TPointerState& state) { FPointer = &state; }
    const TPointerState& PointerState() const { return *FPointer; }

    virtual void LayoutButtons();
    virtual void SpinUp(int count);
    virtual void SpinDown(int count);

    // Each button draws through this; it may change the state and hot flag
    // the button is drawn with.
    virtual void PaintChildButton(TKtSpinSpeedButton& button, const TKtProcedure& defaultPaint, TButtonState& state,
                                  bool& mouseInControl, bool mouseReallyInControl);

    void ButtonMouseDown(TKtSpinSpeedButton& button, Qt::MouseButton mouseButton);
    void ButtonMouseUp(TKtSpinSpeedButton& button, Qt::MouseButton mouseButton);
    // The repeat timer's tick.
    void RepeatTick();

    void WndProc(TKtMessage& message) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void CreateWnd() override;

private:
    // Keys only change the look; stepping by key is the spin edit's. False
    // for a key without a look.
    bool KeyLook(int key, bool pressed);
    void PaintButtonFace(TKtSpinSpeedButton& button, const TKtProcedure& defaultPaint, TButtonState state,
                         bool mouseReallyInControl);

    TKtSpinSpeedButton* FUpButton = nullptr;
    TKtSpinSpeedButton* FDownButton = nullptr;
    TKtSpinSpeedButton* FHeldButton = nullptr;
    TKtSpinSpeedButton* FFocusedButton = nullptr;
    QPointer<QWidget> FFocusControl;
    bool FUpPressed = false;
    bool FDownPressed = false;
    TKtTimer FRepeatTimer;
    const TPointerState* FPointer;
};

}  // namespace vantelm
