// A single-line numeric edit with a spin button at its right edge. It shows
// a signed 32-bit value in any base from 2 to 36 or as "$"-prefixed
// hexadecimal, with optional thousands grouping and zero padding, limits it
// to a range, steps it by the buttons and the arrow keys, filters typed
// characters and reports the user's changes.
#pragma once

#include <QLineEdit>

#include <cstdint>
#include <functional>

#include "controls/KtCommon.h"

class QMenu;

namespace vantelm {

class TKtSpinEditButton;

class TKtSpinEdit : public TKtHookedWindow<QLineEdit> {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TKtSpinEdit& sender)>;
    using TKeyEvent = std::function<void(TKtSpinEdit& sender, int key, Qt::KeyboardModifiers modifiers)>;
    // Changing the key changes what is typed; setting it to 0 consumes it.
    using TKeyPressEvent = std::function<void(TKtSpinEdit& sender, QChar& key)>;

    explicit TKtSpinEdit(QWidget* parent = nullptr);
    ~TKtSpinEdit() override;

    TKtSpinEditButton& Button() const { return *FButton; }

    // The value the text stands for now; a text that is no number reads as
    // the last value. Reading never stores.
    int32_t GetValue() const;
    // Shows the value, limited to the range. Not a user change: OnChanged
    // does not fire.
    void SetValue(int32_t value);
    int32_t CurrentValue() const { return FCurrentValue; }
    int32_t PreviousValue() const { return FPreviousValue; }

    int32_t MinValue() const { return FMinValue; }
    void SetMinValue(int32_t value);
    int32_t MaxValue() const { return FMaxValue; }
    void SetMaxValue(int32_t value);
    int Base() const { return FBase; }
    void SetBase(int value);
    int Digits() const { return FDigits; }
    void SetDigits(int value);
    bool Thousands() const { return FThousands; }
    void SetThousands(bool value);
    // 0 stands for the desktop's separator.
    char ThousandsSeparator() const { return FThousandsSeparator; }
    void SetThousandsSeparator(char value);
    // A step's size; a negative one steps the other way.
    int32_t Increment = 1;
    // Entering the edit (other than by a click into its text) selects all.
    bool AutoSelect = true;
    // Whether the text may be typed into; the buttons and arrow keys step
    // either way.
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool value);
    bool Styled() const;
    void SetStyled(bool value);
    bool StyledOnXP() const;
    void SetStyledOnXP(bool value);

    TNotifyEvent OnChanged;
    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // The count is multiplied by Increment; the value saturates at the ends
    // of the 32-bit range. fire: whether OnUpClick / OnDownClick follow.
    virtual void StepUp(int count, bool fire);
    virtual void StepDown(int count, bool fire);
    virtual bool AcceptsChar(QChar c) const;

    // Reads the text and shows the value it gives; a change is the user's.
    void CommitText();
    void NotifyChanged();
    // Puts the button at the right edge and keeps the text clear of it.
    void PlaceButton();
    // The height that shows the font's text inside the borders.
    int MinimumHeight() const;

    // The standard context menu, with cut and paste following the edit's
    // rules and named "edit-cut" and "edit-paste"; the caller owns it.
    QMenu* CreateContextMenu();
    void Paste();
    void Cut();

    void WndProc(TKtMessage& message) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    void CreateWnd() override;
    // A typed character; set to 0 when consumed.
    virtual void KeyPress(QChar& key);

private:
    bool PasteAllowed() const;
    bool CursorOverButton() const;
    char Separator() const;
    void UpdateEditRect();

    TKtSpinEditButton* FButton = nullptr;
    int FBase = 0;
    bool FEditorEnabled = true;
    int32_t FPreviousValue = 0;
    int32_t FMaxValue = 2147483647;
    int32_t FMinValue = -2147483647 - 1;
    bool FThousands = false;
    char FThousandsSeparator = 0;
    int32_t FCurrentValue = 0;
    int FDigits = 0;
    // The part of a wheel step turned so far, in Qt's eighths of a degree.
    int FWheelTurn = 0;
};

}  // namespace vantelm
