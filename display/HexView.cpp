/*
 * Draws bytes as fixed-width rows in a scroll area whose vertical bar counts rows, while its
 * horizontal bar counts pixels. The vertical value is the first row painted, so TopOffset, ShowRun
 * and paintEvent all work from it. UpdateScrollRange derives both ranges from the byte count, the
 * font and the viewport, and has to run again when one of these changes. Painting visits only the
 * rows in view and asks RunAt for each byte whether a mark covers it; FCurrent picks the run that
 * gets the stronger colour.
 */
#include "display/HexView.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace vantelm {

namespace {

constexpr int kBytesPerRow = 16;
// "00001230  41 42 ... 4f  ABCDEFGHIJKLMNO": offset, gap, bytes with one more
// gap after the eighth, gap, text.
constexpr int kOffsetChars = 8;
constexpr int kBytesAt = kOffsetChars + 2;
// 10 + 48 + 1 + 1 = 60: three characters a byte, the extra gap after the eighth, and one more
// before the text. A whole row is then 76 characters.
constexpr int kTextAt = kBytesAt + kBytesPerRow * 3 + 1 + 1;
constexpr int kRowChars = kTextAt + kBytesPerRow;

// Byte 7 starts at column 31 and byte 8 at 35, one more than the usual step of three.
int ByteColumn(int i) { return kBytesAt + i * 3 + (i >= 8 ? 1 : 0); }

// Light enough for dark text on any theme.
const QColor kMarked(255, 226, 140);
const QColor kCurrent(255, 165, 60);

}  // namespace

THexView::THexView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(1);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed font can have another size than the rest of the window, so the widget's
    // own size is kept.
    fixed.setPointSizeF(font().pointSizeF());
    setFont(fixed);
}

void THexView::SetBytes(std::vector<uint8_t> bytes) {
    FBytes = std::move(bytes);
    // The marks are left as they are, so those of a new record have to be set separately.
    UpdateScrollRange();
    viewport()->update();
}

void THexView::SetMarks(std::vector<TByteRun> runs) {
    FRuns = std::move(runs);
    // The old index would point into another list, so no run is current until ShowRun is called.
    FCurrent.reset();
    viewport()->update();
}

void THexView::ShowRun(size_t index) {
    if (index >= FRuns.size()) return;
    FCurrent = index;
    // A run at offset 4656 is in row 291; with 12 rows visible, the top row becomes 287, which
    // leaves four rows above it.
    const int64_t row = FRuns[index].At / kBytesPerRow;
    // A few rows of context above the run, as far as the record goes.
    const int64_t top = std::max<int64_t>(0, row - std::max(1, VisibleRows() / 3));
    // Limited to the bar's maximum while still 64 bits wide, so the conversion to int cannot
    // overflow.
    verticalScrollBar()->setValue(static_cast<int>(std::min<int64_t>(top, verticalScrollBar()->maximum())));
    viewport()->update();
}

int64_t THexView::TopOffset() const { return int64_t{verticalScrollBar()->value()} * kBytesPerRow; }

// Rounds up, so 33 bytes take 3 rows and an empty record takes none.
int64_t THexView::RowCount() const { return (static_cast<int64_t>(FBytes.size()) + kBytesPerRow - 1) / kBytesPerRow; }

QSize THexView::sizeHint() const {
    const int frame = 2 * frameWidth();
    // The one extra character is the half-character margin at each side of the row.
    return {kRowChars * CharWidth() + CharWidth() + frame + verticalScrollBar()->sizeHint().width(),
            12 * RowHeight() + frame};
}

int THexView::RowHeight() const { return fontMetrics().height(); }

int THexView::CharWidth() const { return fontMetrics().horizontalAdvance(QLatin1Char('0')); }

// Counts whole rows only. At least one, so that a very low viewport still scrolls by a row a page.
int THexView::VisibleRows() const { return std::max(1, viewport()->height() / RowHeight()); }

void THexView::UpdateScrollRange() {
    const int64_t rows = RowCount();
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(VisibleRows());
    // The last value puts the final row at the bottom: 100 rows with 12 visible give 0 to 88.
    bar->setRange(0, static_cast<int>(std::max<int64_t>(0, rows - VisibleRows())));
    QScrollBar* across = horizontalScrollBar();
    across->setPageStep(viewport()->width());
    across->setSingleStep(CharWidth());
    across->setRange(0, std::max(0, (kRowChars + 1) * CharWidth() - viewport()->width()));
}

std::optional<size_t> THexView::RunAt(int64_t at) const {
    // Finds the first run that starts after the offset; the one before it is the only candidate,
    // which holds only while the runs are sorted and do not overlap. With runs at 4 (length 2) and
    // 10 (length 3), offset 5 gives run 0 and offset 6 gives none.
    const auto after = std::upper_bound(FRuns.begin(), FRuns.end(), at,
                                        [](int64_t offset, const TByteRun& run) { return offset < run.At; });
    if (after == FRuns.begin()) return std::nullopt;
    const auto run = std::prev(after);
    if (at >= run->At + run->Length) return std::nullopt;
    return static_cast<size_t>(run - FRuns.begin());
}

void THexView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int rowHeight = RowHeight();
    const int charWidth = CharWidth();
    const int ascent = fontMetrics().ascent();
    const int left = charWidth / 2 - horizontalScrollBar()->value();
    const QColor text = palette().color(QPalette::Text);
    const int64_t size = static_cast<int64_t>(FBytes.size());
    const int64_t firstRow = verticalScrollBar()->value();
    // One row more than fits whole, to fill the partly visible strip at the bottom.
    for (int line = 0; line <= VisibleRows(); ++line) {
        const int64_t row = firstRow + line;
        const int64_t start = row * kBytesPerRow;
        if (start >= size) break;
        const int y = line * rowHeight;
        painter.setPen(text);
        painter.drawText(left, y + ascent, QStringLiteral("%1").arg(start, kOffsetChars, 16, QLatin1Char('0')));
        for (int i = 0; i < kBytesPerRow && start + i < size; ++i) {
            const uint8_t byte = FBytes[static_cast<size_t>(start + i)];
            const QRect hexCell(left + ByteColumn(i) * charWidth, y, 2 * charWidth, rowHeight);
            const QRect charCell(left + (kTextAt + i) * charWidth, y, charWidth, rowHeight);
            const std::optional<size_t> run = RunAt(start + i);
            painter.setPen(text);
            if (run) {
                // run holds a value here, so an unset FCurrent never compares equal.
                const QColor mark = run == FCurrent ? kCurrent : kMarked;
                painter.fillRect(hexCell, mark);
                painter.fillRect(charCell, mark);
                painter.setPen(Qt::black);
            }
            painter.drawText(hexCell.left(), y + ascent, QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')));
            // Only printable ASCII stands for itself; any other byte becomes a dot, which keeps
            // the columns aligned.
            painter.drawText(charCell.left(), y + ascent,
                             byte >= 0x20 && byte < 0x7F ? QString(QChar(byte)) : QStringLiteral("."));
        }
    }
    // The style draws no focus frame here; keyboard users need to see it.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
}

void THexView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The viewport's size decides how many rows and columns are out of view.
    UpdateScrollRange();
}

void THexView::keyPressEvent(QKeyEvent* event) {
    QScrollBar* bar = verticalScrollBar();
    if (event->matches(QKeySequence::MoveToStartOfDocument))
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
    else if (event->matches(QKeySequence::MoveToEndOfDocument))
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void THexView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The focus frame is drawn in paintEvent, so gaining or losing the focus needs a repaint.
    viewport()->update();
}

void THexView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void THexView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Row height and character width come from the font, and both ranges depend on them.
    if (event->type() == QEvent::FontChange) UpdateScrollRange();
}

}  // namespace vantelm
