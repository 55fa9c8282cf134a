// The bytes of one record as rows of offset, 16 bytes in hex and their
// text, with a difference marked.
#pragma once

#include <QPlainTextEdit>
#include <cstdint>
#include <vector>

namespace vantelm {

class THexView : public QPlainTextEdit {
public:
    explicit THexView(QWidget* parent);

    // The rows around offset around, the byte there marked.
    void SetBytes(const std::vector<uint8_t>& bytes, int64_t around);
};

}  // namespace vantelm
