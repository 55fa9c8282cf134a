/*
 * Answers from Qt's global cursor and mouse state, through one shared object that is created on
 * the first call and holds no data.
 */
#include "controls/PointerState.h"

#include <QCursor>
#include <QGuiApplication>

namespace vantelm {
namespace {

class TSystemPointerState : public TPointerState {
public:
    QPoint CursorPos() const override { return QCursor::pos(); }
    bool LeftButtonHeld() const override { return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0; }
};

}  // namespace

const TPointerState& SystemPointerState() {
    static const TSystemPointerState state;
    return state;
}

}  // namespace vantelm
