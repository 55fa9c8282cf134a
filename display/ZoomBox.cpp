/*
 * Offers a fixed set of zooms and translates between the shown entry and its factor, with 0 for
 * fitting the window. It also registers its own accessibility interface with Qt, which reports the
 * current text as the value and can open the list. The position in the list is the only state; the
 * factor is looked up from it each time.
 */
#include "display/ZoomBox.h"

#include <QAccessibleWidget>
#include <algorithm>

namespace vantelm {

namespace {

// In the order of the constructor's items, as the position in one is used in the other. A new zoom
// goes into both, and the limit in Factor must follow.
const int kFactors[] = {1, 2, 4, 0};

class TZoomBoxAccessible : public QAccessibleWidget {
public:
    explicit TZoomBoxAccessible(TZoomBox& box) : QAccessibleWidget(&box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        auto& box = static_cast<TZoomBox&>(*widget());
        if (t == QAccessible::Value) return box.currentText();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {showMenuAction()}; }

    void doAction(const QString& actionName) override {
        if (actionName == showMenuAction()) static_cast<TZoomBox&>(*widget()).showPopup();
    }
};

QAccessibleInterface* ZoomBoxFactory(const QString&, QObject* object) {
    if (auto* box = qobject_cast<TZoomBox*>(object)) return new TZoomBoxAccessible(*box);
    // Null tells Qt that this factory does not handle the object, so it goes on looking.
    return nullptr;
}

}  // namespace

TZoomBox::TZoomBox(QWidget* parent) : QComboBox(parent) {
    // A static, so the factory is installed once however many boxes are made.
    static const bool installed = [] {
        QAccessible::installFactory(ZoomBoxFactory);
        return true;
    }();
    (void)installed;
    addItems({QStringLiteral("1x"), QStringLiteral("2x"), QStringLiteral("4x"), QStringLiteral("Fit")});
    setAccessibleName(QStringLiteral("Zoom"));
    // The bridge to AT-SPI passes on no value of a combo box, and this one
    // shows no children: the description carries the zoom to screen
    // readers, and its change is announced.
    const auto describe = [this] { setAccessibleDescription(QStringLiteral("Zoom %1").arg(currentText())); };
    connect(this, &QComboBox::currentIndexChanged, this, describe);
    describe();
}

// With nothing selected the index is -1, which the clamp reads as the first entry, 1x.
int TZoomBox::Factor() const { return kFactors[std::clamp(currentIndex(), 0, 3)]; }

void TZoomBox::SetFactor(int factor) {
    const auto found = std::find(std::begin(kFactors), std::end(kFactors), factor);
    // A factor that is not in the list leaves the box as it is.
    if (found != std::end(kFactors)) setCurrentIndex(static_cast<int>(found - std::begin(kFactors)));
}

void TZoomBox::Step(int step) { setCurrentIndex(std::clamp(currentIndex() + step, 0, count() - 1)); }

}  // namespace vantelm
