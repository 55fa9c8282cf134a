#include "controls/KtSpinEdit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QMenu>
#include <QStyleOptionFrame>
#include <QWheelEvent>

#include <algorithm>
#include <limits>
#include <optional>

#include "controls/ApplicationErrors.h"
#include "controls/Beep.h"
#include "controls/KeyChar.h"
#include "controls/KtSpinEditButton.h"
#include "controls/NumberText.h"
#include "controls/SpinValueText.h"

namespace vantelm {
namespace {

// Qt gives the standard menu's actions no object names, and their texts
// change with the translation. Each is wired by signature to the edit slot
// it runs: taking that wire off tells the action, which is then named after
// its icon so that it can be found whatever the language.
bool TakeOverStandardAction(QAction& action, QLineEdit& edit, const char* slot, const char* name) {
    if (!QObject::disconnect(&action, SIGNAL(triggered()), &edit, slot)) return false;
    action.setObjectName(QLatin1String(name));
    return true;
}

int64_t StepSize(int count, int32_t increment) { return static_cast<int64_t>(count) * increment; }

int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

TKtSpinEdit::TKtSpinEdit(QWidget* parent) : TKtHookedWindow(parent) {
    FButton = new TKtSpinEditButton(*this);
    FButton->setObjectName(QStringLiteral("Button"));
    FButton->resize(15, FButton->height());
    FButton->SetFocusControl(this);
    SetValue(0);
    FPreviousValue = FCurrentValue;
}

TKtSpinEdit::~TKtSpinEdit() = default;

char TKtSpinEdit::Separator() const {
    if (!FThousands) return 0;
    return FThousandsSeparator != 0 ? FThousandsSeparator : SystemThousandsSeparator();
}

int32_t TKtSpinEdit::GetValue() const {
    const TParsedInteger parsed = ParseInteger(TextBytes(text()), ReadingBase(FBase), Separator());
    return parsed.Status < kParseBadBase ? ClampValue(parsed.Value, FMinValue, FMaxValue) : FCurrentValue;
}

void TKtSpinEdit::SetValue(int32_t value) {
    FPreviousValue = FCurrentValue;
    FCurrentValue = ClampValue(value, FMinValue, FMaxValue);
    setText(SpinValueText(FCurrentValue, FBase, Separator(), FDigits));
}

void TKtSpinEdit::NotifyChanged() {
    if (FCurrentValue != FPreviousValue && OnChanged) OnChanged(*this);
    FPreviousValue = FCurrentValue;
}

void TKtSpinEdit::CommitText() {
    const int32_t old = FCurrentValue;
    SetValue(GetValue());
    if (FCurrentValue != old) NotifyChanged();
}

void TKtSpinEdit::SetMinValue(int32_t value) {
    FMinValue = value;
    SetValue(GetValue());
}

void TKtSpinEdit::SetMaxValue(int32_t value) {
    FMaxValue = value;
    SetValue(GetValue());
}

void TKtSpinEdit::SetDigits(int value) {
    value = std::clamp(value, 0, kMaxFormatDigits);
    if (value == FDigits) return;
    FDigits = value;
    SetValue(GetValue());
}

void TKtSpinEdit::SetThousands(bool value) {
    if (value == FThousands) return;
    const int32_t v = GetValue();
    FThousands = value;
    SetValue(v);
}

void TKtSpinEdit::SetThousandsSeparator(char value) {
    if (value == FThousandsSeparator || value == '-' || DigitValue(value, InputBase(FBase)) >= 0) return;
    const int32_t v = GetValue();
    FThousandsSeparator = value;
    SetValue(v);
}

void TKtSpinEdit::SetBase(int value) {
    if (value < 0 || value > 36) return;
    const int32_t v = GetValue();
    FBase = value;
    // A separator that is a digit of the new base would make its texts
    // unreadable: it gives way to the desktop's.
    if (DigitValue(FThousandsSeparator, InputBase(FBase)) >= 0) FThousandsSeparator = 0;
    SetValue(v);
}

void TKtSpinEdit::SetEditorEnabled(bool value) {
    FEditorEnabled = value;
    // A drop would put text in as a paste does.
    setAcceptDrops(value);
}

bool TKtSpinEdit::Styled() const { return FButton->Styled(); }
void TKtSpinEdit::SetStyled(bool value) { FButton->SetStyled(value); }
bool TKtSpinEdit::StyledOnXP() const { return FButton->StyledOnXP(); }
void TKtSpinEdit::SetStyledOnXP(bool value) { FButton->SetStyledOnXP(value); }

void TKtSpinEdit::StepUp(int count, bool fire) {
    if (isReadOnly()) Beep();
    const int32_t v = GetValue();
    if (!isReadOnly()) SetValue(Saturated(v + StepSize(count, Increment)));
    if (fire && OnUpClick) OnUpClick(*this);
    if (!isReadOnly()) NotifyChanged();
}

void TKtSpinEdit::StepDown(int count, bool fire) {
    if (isReadOnly()) Beep();
    const int32_t v = GetValue();
    if (!isReadOnly()) SetValue(Saturated(v - StepSize(count, Increment)));
    if (fire && OnDownClick) OnDownClick(*this);
    if (!isReadOnly()) NotifyChanged();
}

bool TKtSpinEdit::AcceptsChar(QChar c) const {
    const char16_t code = c.unicode();
    const bool isByte = code <= 0xFF;
    const char byte = static_cast<char>(code);
    const bool accepted = (FThousands && isByte && byte == Separator() && byte != 0) || c == QLatin1Char('+') ||
                          c == QLatin1Char('-') || (isByte && DigitValue(byte, InputBase(FBase)) >= 0) ||
                          (code < 32 && c != Enter) || (c == QLatin1Char('$') && FBase <= 1);
    if (accepted && !FEditorEnabled && (c == Backspace || code >= 32)) return false;
    return accepted;
}

void TKtSpinEdit::PlaceButton() {
    if (!FButton) return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int frame = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this) : 0;
    const QRect client = rect().adjusted(frame, frame, -frame, -frame);
    FButton->InLayout = true;
    FButton->setGeometry(client.right() + 1 - FButton->width(), client.top(), FButton->width(), client.height());
    FButton->InLayout = false;
    UpdateEditRect();
}

void TKtSpinEdit::UpdateEditRect() { setTextMargins(0, 0, FButton->isHidden() ? 0 : FButton->width(), 0); }

bool TKtSpinEdit::PasteAllowed() const { return FEditorEnabled && !isReadOnly(); }

void TKtSpinEdit::Paste() {
    if (PasteAllowed()) paste();
}

void TKtSpinEdit::Cut() {
    if (PasteAllowed())
        cut();
    else
        copy();
}

QMenu* TKtSpinEdit::CreateContextMenu() {
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        if (TakeOverStandardAction(*action, *this, SLOT(cut()), "edit-cut")) {
            connect(action, &QAction::triggered, this, [this] { Guarded([this] { Cut(); }); });
        } else if (TakeOverStandardAction(*action, *this, SLOT(paste()), "edit-paste")) {
            connect(action, &QAction::triggered, this, [this] { Guarded([this] { Paste(); }); });
            if (!PasteAllowed()) action->setEnabled(false);
        }
    }
    return menu;
}

void TKtSpinEdit::WndProc(TKtMessage& message) {
    TKtHookedWindow::WndProc(message);
    if (message.Event.type() == QEvent::Resize) PlaceButton();
}

void TKtSpinEdit::CreateWnd() {
    TKtCreateParams params = WidgetCreateParams(*this, text(), QStringLiteral("TKtSpinEdit"));
    CreateParams(params);
    ApplyCreateParams(*this, params);
    PlaceButton();
    // A height change makes the edit lay its text out anew for the font it
    // was created with.
    const int oldHeight = height();
    resize(width(), MinimumHeight());
    resize(width(), oldHeight);
    UpdateEditRect();
}

int TKtSpinEdit::MinimumHeight() const {
    // Qt draws the edit's border one pixel high, as SM_CYBORDER is.
    constexpr int kBorderHeight = 1;
    const int fontHeight = QFontMetrics(font()).height();
    const int systemHeight = QFontMetrics(QApplication::font()).height();
    return 4 * kBorderHeight + fontHeight + std::min(fontHeight, systemHeight) / 4 + 2;
}

void TKtSpinEdit::keyPressEvent(QKeyEvent* event) {
    Guarded([&] {
        const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
        if (arrow) {
            const bool up = event->key() == Qt::Key_Up;
            if (!isReadOnly()) up ? FButton->SetUpPressed(true) : FButton->SetDownPressed(true);
            up ? StepUp(1, false) : StepDown(1, false);
        }
        if (OnKeyDown) OnKeyDown(*this, event->key(), event->modifiers());
        if (arrow) return event->accept();
        if (event->matches(QKeySequence::Paste)) {
            Paste();
            return event->accept();
        }
        if (event->matches(QKeySequence::Cut)) {
            Cut();
            return event->accept();
        }
        const std::optional<QChar> typed = KeyChar(*event);
        if (!typed) return QLineEdit::keyPressEvent(event);
        QChar key = *typed;
        KeyPress(key);
        event->accept();
        if (key == *typed)
            QLineEdit::keyPressEvent(event);
        else if (key == Backspace && !isReadOnly())
            backspace();
        else if (key.unicode() >= 32 && !isReadOnly())
            insert(QString(key));
    });
}

void TKtSpinEdit::KeyPress(QChar& key) {
    const bool enter = key == Enter;
    if (enter) {
        CommitText();
        selectAll();
        key = NoKey;
    }
    if (OnKeyPress) {
        // The handler still sees a consumed Enter, but cannot bring it back.
        QChar consumedEnter = Enter;
        OnKeyPress(*this, enter ? consumedEnter : key);
    }
    if (key == CtrlA) {
        selectAll();
        key = NoKey;
    } else if (key != NoKey && !AcceptsChar(key)) {
        key = NoKey;
        Beep();
    }
}

void TKtSpinEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (event->commitString().isEmpty()) return QLineEdit::inputMethodEvent(event);
    Guarded([&] {
        // Dead keys, compose and input methods commit text that Windows
        // hands to an edit as typed characters: each goes through KeyPress,
        // and those it keeps go in together, where the input method put
        // them.
        QString kept;
        for (const QChar typed : event->commitString()) {
            QChar key = typed;
            KeyPress(key);
            if (key.unicode() >= 32) kept += key;
        }
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&filtered);
        event->setAccepted(filtered.isAccepted());
    });
}

void TKtSpinEdit::wheelEvent(QWheelEvent* event) {
    // Steps as the arrow keys do. A high-resolution wheel sends parts of a
    // step, which add up as they do in Qt's own spin box.
    Guarded([&] {
        FWheelTurn += event->angleDelta().y();
        const int steps = FWheelTurn / QWheelEvent::DefaultDeltasPerStep;
        FWheelTurn -= steps * QWheelEvent::DefaultDeltasPerStep;
        if (steps > 0) StepUp(steps, false);
        if (steps < 0) StepDown(-steps, false);
    });
    event->accept();
}

void TKtSpinEdit::keyReleaseEvent(QKeyEvent* event) {
    // Qt reports a release between the repeats of a held key; Windows only
    // the final one.
    Guarded([&] {
        if (!event->isAutoRepeat()) {
            if (event->key() == Qt::Key_Up) FButton->SetUpPressed(false);
            if (event->key() == Qt::Key_Down) FButton->SetDownPressed(false);
            if (OnKeyUp) OnKeyUp(*this, event->key(), event->modifiers());
        }
        QLineEdit::keyReleaseEvent(event);
    });
}

bool TKtSpinEdit::CursorOverButton() const {
    return FButton->rect().contains(FButton->mapFromGlobal(FButton->PointerState().CursorPos()));
}

// Switching windows or opening a menu moves the keyboard focus without the
// edit being entered or left.
static bool EntersOrLeaves(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// QLineEdit selects all when it is entered by these, whatever AutoSelect
// says.
static bool QtSelectsAllOnEntry(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

void TKtSpinEdit::focusInEvent(QFocusEvent* event) {
    if (!AutoSelect && QtSelectsAllOnEntry(event->reason())) {
        QFocusEvent keepingSelection(event->type(), Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&keepingSelection);
    } else {
        QLineEdit::focusInEvent(event);
    }
    Guarded([&] {
        if (!EntersOrLeaves(event->reason())) return;
        const bool pressedOnText =
            event->reason() == Qt::MouseFocusReason && FButton->PointerState().LeftButtonHeld() && !CursorOverButton();
        if (AutoSelect && !pressedOnText) selectAll();
    });
}

void TKtSpinEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    Guarded([&] {
        FButton->SetUpPressed(false);
        FButton->SetDownPressed(false);
        if (EntersOrLeaves(event->reason())) CommitText();
    });
}

void TKtSpinEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TKtSpinEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection on X11.
    if (event->button() == Qt::MiddleButton && !PasteAllowed()) return event->accept();
    QLineEdit::mouseReleaseEvent(event);
}

}  // namespace vantelm
