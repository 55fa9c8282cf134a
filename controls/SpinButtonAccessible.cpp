/*
 * Offers assistive tools a press action on the arrow buttons. Qt asks the factory for an interface
 * to an object, and the action then steps the spin button directly, past the mouse handlers.
 */
#include "controls/SpinButtonAccessible.h"

#include <QAccessibleWidget>

#include "controls/ApplicationErrors.h"
#include "controls/KtSpinButton.h"
#include "controls/KtSpinSpeedButton.h"

namespace vantelm {
namespace {

class TSpinArrowAccessible : public QAccessibleWidget {
public:
    explicit TSpinArrowAccessible(TKtSpinSpeedButton& button) : QAccessibleWidget(&button, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override {
        if (actionName != pressAction()) return;
        auto& button = static_cast<TKtSpinSpeedButton&>(*widget());
        // The action does not arrive as a mouse event, which Qt would withhold from a disabled
        // button, so it is checked here.
        if (!button.isEnabled()) return;
        Guarded([&] {
            if (button.IsUpButton())
                button.SpinButton().SpinUp(1);
            else
                button.SpinButton().SpinDown(1);
        });
    }
};

QAccessibleInterface* SpinArrowFactory(const QString&, QObject* object) {
    if (auto* button = qobject_cast<TKtSpinSpeedButton*>(object)) return new TSpinArrowAccessible(*button);
    // Null leaves other objects to Qt's remaining factories.
    return nullptr;
}

}  // namespace

void InstallSpinButtonAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(SpinArrowFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace vantelm
