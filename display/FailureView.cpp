/*
 * Puts the reason above a hex view that takes all the spare height, and gives the same reason to
 * the hex view as its description, so that assistive tools can tell it along with the bytes.
 */
#include "display/FailureView.h"

#include <QLabel>
#include <QVBoxLayout>

#include "display/HexView.h"

namespace vantelm {

TFailureView::TFailureView(const QString& reason, std::vector<uint8_t> stored, QWidget* parent)
    : QWidget(parent), FHex(new THexView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* why = new QLabel(reason, this);
    why->setWordWrap(true);
    why->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(why);
    FHex->SetBytes(std::move(stored));
    FHex->setAccessibleDescription(reason);
    layout->addWidget(FHex, 1);
}

}  // namespace vantelm
