// The bytes of one record as rows of offset, 16 bytes in hex and their
// text, scrollable over the whole record and drawn only where it is seen.
// Runs of bytes (the differences from another record) are marked, one of
// them as the current one.
#pragma once

#include <QAbstractScrollArea>
#include <cstdint>
#include <optional>
#include <vector>

#include "viewing/RecordSide.h"

namespace vantelm {

class THexView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit THexView(QWidget* parent);

    void SetBytes(std::vector<uint8_t> bytes);
    // In order of offset.
    void SetMarks(std::vector<TByteRun> runs);
    // Marks run index of the marks as the current one and scrolls its row
    // into view.
    void ShowRun(size_t index);

    // The offset of the first row in view.
    int64_t TopOffset() const;
    int64_t RowCount() const;
    // Offset, 16 bytes and their text, without scrolling sideways.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int RowHeight() const;
    int CharWidth() const;
    int VisibleRows() const;
    void UpdateScrollRange();
    // The run that holds offset at, if any.
    std::optional<size_t> RunAt(int64_t at) const;

    std::vector<uint8_t> FBytes;
    std::vector<TByteRun> FRuns;
    std::optional<size_t> FCurrent;
};

}  // namespace vantelm
