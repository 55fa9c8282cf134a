// Controls placed at their designed rectangles (device-independent pixels)
// that keep their distance to the anchored edges of the window's client area
// when it is resized.
#pragma once

#include <QRect>
#include <QSize>
#include <vector>

class QLabel;
class QWidget;

namespace vantelm {

enum TAnchor : unsigned {
    akLeft = 1,
    akTop = 2,
    akRight = 4,
    akBottom = 8,
};

class TAnchoredLayout {
public:
    // The client size the rectangles were designed for.
    explicit TAnchoredLayout(QSize designedClient) : FDesigned(designedClient) {}

    void Place(QWidget* control, QRect designed, unsigned anchors = akLeft | akTop);
    // A label takes the size of its caption from its designed top and left,
    // or from its right edge when its text is right-aligned.
    void PlaceLabel(QLabel* label, QRect designed, unsigned anchors = akLeft | akTop);
    // Places every control for a client area of this size.
    void Apply(QSize client) const;

private:
    struct TPlaced {
        QWidget* Control;
        QRect Designed;
        unsigned Anchors;
    };
    std::vector<TPlaced> FPlaced;
    QSize FDesigned;
};

}  // namespace vantelm
