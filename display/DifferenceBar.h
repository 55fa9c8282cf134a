// Steps through a list of differences: previous and next buttons, F7 and
// Shift+F7 anywhere in the window, and where it stands ("Difference 2 of 5").
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace vantelm {

class TDifferenceBar : public QWidget {
    Q_OBJECT

public:
    // noun names one difference in the texts: "difference", "change".
    TDifferenceBar(const QString& noun, size_t count, QWidget* parent);

    // Called with the index of the difference to show.
    std::function<void(size_t)> OnShow;
    // Shows difference index (the first when the bar opens).
    void Show(size_t index);
    std::optional<size_t> Current() const { return FCurrent; }

private:
    void Step(int step);
    void UpdateControls();

    const QString FNoun;
    const size_t FCount;
    std::optional<size_t> FCurrent;
    // Owned by the bar.
    QLabel* FWhere;
    QPushButton* FPrevious;
    QPushButton* FNext;
};

}  // namespace vantelm
