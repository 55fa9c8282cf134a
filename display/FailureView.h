// A record that does not decode: why, and its stored bytes in hex.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

namespace vantelm {

class THexView;

class TFailureView : public QWidget {
public:
    TFailureView(const QString& reason, std::vector<uint8_t> stored, QWidget* parent);

    THexView& Hex() const { return *FHex; }

private:
    THexView* FHex;  // owned by the view
};

}  // namespace vantelm
