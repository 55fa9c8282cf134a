/*
 * Carries events through a control's hooks and translates between a widget's live state and the
 * create parameters a hook may edit. TKtHookedControl::event enters through HookedWndProc, and a
 * control's WndProc can pass the event on to Notify once its own handling is over.
 * WidgetCreateParams and ApplyCreateParams form a round trip: the first reads the widget into a
 * record, the hook edits the record, and the second writes it back.
 */
#include "controls/KtCommon.h"

#include <QEvent>
#include <QStyle>
#include <QWidget>

namespace vantelm {

bool HookedWndProc(QObject& control, const TKtWndProcEvent& onWndProc, QEvent& event, const TKtNextWndProc& wndProc) {
    TKtMessage message{event};
    if (onWndProc) {
        bool handled = false;
        // A copy: the hook may assign a new one while it runs.
        const TKtWndProcEvent hook = onWndProc;
        hook(control, message, handled, wndProc);
        // Result starts out true, so a hook that sets handled and leaves Result alone reports the
        // event as dealt with.
        if (handled) return message.Result;
    }
    wndProc(message);
    return message.Result;
}

void TKtControlEvents::Notify(QObject& sender, const QEvent& event) const {
    const TNotifyEvent* handler = nullptr;
    switch (event.type()) {
        case QEvent::Enter: handler = &OnMouseEnter; break;
        case QEvent::Leave: handler = &OnMouseLeave; break;
        case QEvent::Resize: handler = &OnResize; break;
        default: return;
    }
    if (*handler) {
        // Called through a copy, so that a handler may replace or clear its own property without
        // destroying the function it is running in.
        const TNotifyEvent copy = *handler;
        copy(sender);
    }
}

void TrackMouseInside(const QEvent& event, bool& mouseInside) {
    if (event.type() == QEvent::Enter)
        mouseInside = true;
    else if (event.type() == QEvent::Leave)
        mouseInside = false;
}

TKtCreateParams WidgetCreateParams(const QWidget& widget, const QString& caption, const QString& className) {
    TKtCreateParams params;
    params.Caption = caption;
    // The control's own setting: a window in a disabled parent is not
    // disabled itself, and must come back with its parent.
    if (widget.testAttribute(Qt::WA_ForceDisabled)) params.Style |= WS_DISABLED;
    if (widget.focusPolicy() & Qt::TabFocus) params.Style |= WS_TABSTOP;
    const QRect bounds = widget.geometry();
    params.X = bounds.x();
    params.Y = bounds.y();
    params.Width = bounds.width();
    params.Height = bounds.height();
    params.Parent = widget.parentWidget();
    params.WinClassName = className;
    return params;
}

void ApplyCreateParams(QWidget& widget, const TKtCreateParams& params) {
    widget.setGeometry(params.X, params.Y, params.Width, params.Height);
    widget.setEnabled((params.Style & WS_DISABLED) == 0);
    const bool tabStop = (params.Style & WS_TABSTOP) != 0;
    // Only a changed tab stop touches the policy: a Qt::WheelFocus widget would otherwise lose its
    // wheel focus to StrongFocus although the hook left the bit alone.
    if (tabStop != ((widget.focusPolicy() & Qt::TabFocus) != 0))
        widget.setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    if (params.Parent != widget.parentWidget()) widget.setParent(params.Parent);
}

bool ThemesActive(const QWidget& widget) {
    return widget.style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

}  // namespace vantelm
