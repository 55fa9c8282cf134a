// What the spin control tests share: a mouse the test holds and moves, and a
// beep counter in place of the system's beep.
#pragma once

#include <QPoint>
#include <QString>

#include <ostream>

#include "controls/Beep.h"
#include "controls/PointerState.h"

namespace vantelm {

class TFakePointer : public TPointerState {
public:
    QPoint CursorPos() const override { return Cursor; }
    bool LeftButtonHeld() const override { return Held; }

    QPoint Cursor{-1000, -1000};
    bool Held = false;
};

class TBeepCounter {
public:
    TBeepCounter() : FPrevious(SetBeepHook([this] { ++Count; })) {}
    ~TBeepCounter() { SetBeepHook(FPrevious); }
    TBeepCounter(const TBeepCounter&) = delete;
    TBeepCounter& operator=(const TBeepCounter&) = delete;

    int Count = 0;

private:
    TBeepHook FPrevious;
};

}  // namespace vantelm

// Test failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
