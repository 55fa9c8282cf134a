// Where the cursor is and whether the left mouse button is held, asked of
// the system while a spin button repeats. Behind an interface so that tests
// can hold a button and drag the cursor without a real mouse.
#pragma once

#include <QPoint>

namespace vantelm {

class TPointerState {
public:
    virtual ~TPointerState() = default;
    // In screen coordinates.
    virtual QPoint CursorPos() const = 0;
    virtual bool LeftButtonHeld() const = 0;
};

// The system's cursor and the buttons held as of the last mouse event.
const TPointerState& SystemPointerState();

}  // namespace vantelm
