// The window hooks shared by the maker's controls: a hook that sees every
// event before the control does, a hook over the parameters a control is
// created with, and the exact tracking of the mouse being inside a control.
// A control gets the first two by deriving from TKtHookedControl or
// TKtHookedWindow at the end of this file.
#pragma once

#include <QEvent>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>

#include "controls/ApplicationErrors.h"

class QObject;
class QWidget;

namespace vantelm {

// One event on its way through a control. Result is what the control's
// event() returns: whether the event was dealt with.
struct TKtMessage {
    QEvent& Event;
    bool Result = true;
};

// The control's own event handling; it fills in the message's Result.
using TKtNextWndProc = std::function<void(TKtMessage&)>;

// Sees every event of the control first. Leaving Handled set finishes the
// event: the control's own handling then runs only if the hook called
// NextWndProc itself.
using TKtWndProcEvent =
    std::function<void(QObject& sender, TKtMessage& message, bool& handled, const TKtNextWndProc& nextWndProc)>;

using TKtProcedure = std::function<void()>;
using TNotifyEvent = std::function<void(QObject& sender)>;

// The notifications a control gives about the mouse and its size, after its
// own handling of the event.
struct TKtControlEvents {
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;

    void Notify(QObject& sender, const QEvent& event) const;
};

// Window style bits a hook may change; the Qt widget honours these.
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
inline constexpr uint32_t ES_READONLY = 0x00000800;

// What a control's window is created with.
struct TKtCreateParams {
    QString Caption;
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    QWidget* Parent = nullptr;
    QString WinClassName;
};

using TKtCreateParamsEvent = std::function<void(TKtCreateParams& params)>;

// Runs one event through the hook when there is one, else straight through
// the control's own handling; returns the event's result.
bool HookedWndProc(QObject& control, const TKtWndProcEvent& onWndProc, QEvent& event, const TKtNextWndProc& wndProc);

// Stores a property's new value; false when it was unchanged, so that a
// setter does nothing more.
template <class T>
bool ChangeValue(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

// Enter sets the flag, Leave clears it, nothing else touches it.
void TrackMouseInside(const QEvent& event, bool& mouseInside);

// The parameters a widget stands for now (caption given by the control), and
// taking a hook's changes back into the widget.
TKtCreateParams WidgetCreateParams(const QWidget& widget, const QString& caption, const QString& className);
void ApplyCreateParams(QWidget& widget, const TKtCreateParams& params);

// Whether the desktop's visual themes count as active for this widget: every
// style but Qt's classic "windows" look, which is what Windows draws with
// its themes switched off.
bool ThemesActive(const QWidget& widget);

// A control whose every event passes OnWndProc on its way to the control's
// own WndProc. This is Qt's way in, so no error goes further: it reaches
// the application's error box and the event counts as not dealt with.
template <class TBase>
class TKtHookedControl : public TBase {
public:
    using TBase::TBase;

    TKtWndProcEvent OnWndProc;

    // The control's own event handling, behind the hook. An override does
    // its own work around this one.
    virtual void WndProc(TKtMessage& message) { message.Result = TBase::event(&message.Event); }

protected:
    bool event(QEvent* event) final {
        bool result = false;
        Guarded([&] {
            result = HookedWndProc(*this, OnWndProc, *event, [this](TKtMessage& message) { WndProc(message); });
        });
        return result;
    }
};

// A hooked control with a window of its own. Its first polish stands for
// the moment a Windows control gets its window: CreateWnd runs then, once,
// and fills in the parameters through CreateParams, which leaves the last
// word to OnCreateParams.
template <class TBase>
class TKtHookedWindow : public TKtHookedControl<TBase> {
public:
    using TKtHookedControl<TBase>::TKtHookedControl;

    TKtCreateParamsEvent OnCreateParams;

    void WndProc(TKtMessage& message) override {
        if (message.Event.type() == QEvent::Polish && !FWindowCreated) {
            FWindowCreated = true;
            CreateWnd();
        }
        TKtHookedControl<TBase>::WndProc(message);
    }

protected:
    virtual void CreateWnd() = 0;
    virtual void CreateParams(TKtCreateParams& params) {
        if (OnCreateParams) OnCreateParams(params);
    }

private:
    bool FWindowCreated = false;
};

}  // namespace vantelm
