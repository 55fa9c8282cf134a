// The desktop style's spin arrows, for spin buttons while themes are on.
#pragma once

#include "controls/KtSpeedButton.h"

class QPainter;
class QWidget;

namespace vantelm {

enum class TSpinPart { Up = 1, Down = 2 };
enum class TSpinPartState { Normal = 1, Hot = 2, Pressed = 3, Disabled = 4 };

// Up is normal, or hot with the mouse really over the button; Disabled is
// disabled; Down and Exclusive are pressed.
TSpinPartState ThemedSpinState(TButtonState state, bool mouseReallyInControl);

// Fills the button's whole client area with the part.
void DrawThemedSpinPart(QPainter& canvas, const QWidget& button, TSpinPart part, TSpinPartState state);

}  // namespace vantelm
