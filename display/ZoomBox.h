// The viewer's zoom box: 1x, 2x, 4x and Fit. Assistive tools read it as a
// combo box named by its accessible name ("Zoom") with the zoom as its
// value, and described by the zoom ("Zoom 2x"), which AT-SPI passes on;
// Qt's own interface on Linux names a combo box by its current text.
#pragma once

#include <QComboBox>

namespace vantelm {

class TZoomBox : public QComboBox {
    Q_OBJECT

public:
    explicit TZoomBox(QWidget* parent);

    // 0 for "Fit", else the factor.
    int Factor() const;
    // One step larger or smaller, stopping at either end.
    void Step(int step);
    // Shows factor (0 for "Fit"), one of those Factor answers.
    void SetFactor(int factor);
};

}  // namespace vantelm
