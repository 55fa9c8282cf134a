/*
 * Maps a button's state to a themed part state and draws that part with the widget's style. The
 * drawing goes from back to front: plain fill, button panel, arrow.
 */
#include "controls/SpinButtonLook.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace vantelm {

TSpinPartState ThemedSpinState(TButtonState state, bool mouseReallyInControl) {
    switch (state) {
        case TButtonState::Disabled: return TSpinPartState::Disabled;
        case TButtonState::Down:
        case TButtonState::Exclusive: return TSpinPartState::Pressed;
        // Up alone leaves the switch, so hovering makes no difference to a disabled or pressed
        // button.
        case TButtonState::Up: break;
    }
    return mouseReallyInControl ? TSpinPartState::Hot : TSpinPartState::Normal;
}

void DrawThemedSpinPart(QPainter& canvas, const QWidget& button, TSpinPart part, TSpinPartState state) {
    QStyleOption option;
    option.initFrom(&button);
    option.rect = button.rect();
    // initFrom has copied the widget's live state. These flags are cleared so that the state
    // passed in decides the look, even where the widget itself differs.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_Enabled | QStyle::State_HasFocus);
    option.state |= QStyle::State_Raised;
    switch (state) {
        case TSpinPartState::Normal: option.state |= QStyle::State_Enabled; break;
        case TSpinPartState::Hot:
            option.state |= QStyle::State_Enabled | QStyle::State_MouseOver;
            // Not every style shows hovering on a plain button panel: the hot
            // part is lit a little in any case.
            option.palette.setColor(QPalette::Button, option.palette.color(QPalette::Button).lighter(108));
            break;
        case TSpinPartState::Pressed:
            option.state |= QStyle::State_Enabled | QStyle::State_Sunken;
            option.state &= ~QStyle::State_Raised;
            break;
        // The enabled flag stays cleared here, and the disabled colours also reach the fill below.
        case TSpinPartState::Disabled: option.palette.setCurrentColorGroup(QPalette::Disabled); break;
    }
    QStyle& style = *button.style();
    // A style's panel may leave pixels such as rounded corners unpainted, so the whole area is
    // filled first.
    canvas.fillRect(option.rect, option.palette.button());
    style.drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &canvas, &button);
    style.drawPrimitive(part == TSpinPart::Up ? QStyle::PE_IndicatorSpinUp : QStyle::PE_IndicatorSpinDown, &option,
                        &canvas, &button);
}

}  // namespace vantelm
