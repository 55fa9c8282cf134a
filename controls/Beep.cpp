/*
 * Sends a beep to the installed hook, or to Qt when the hook is empty.
 */
#include "controls/Beep.h"

#include <QApplication>

#include <utility>

namespace vantelm {
namespace {

TBeepHook& InstalledHook() {
    static TBeepHook hook;
    return hook;
}

}  // namespace

void Beep() {
    if (const TBeepHook& hook = InstalledHook())
        hook();
    else
        QApplication::beep();
}

// A caller can pass the returned hook back to restore it.
TBeepHook SetBeepHook(TBeepHook hook) { return std::exchange(InstalledHook(), std::move(hook)); }

}  // namespace vantelm
