/*
 * Turns a stretch of bytes around one offset into plain text rows and shows them in a read-only
 * editor. Only a window of twelve rows at most is formatted, so the cost does not grow with the
 * record.
 */
#include "deltascan/HexView.h"

#include <QFontDatabase>

namespace vantelm {

namespace {

QString HexRows(const std::vector<uint8_t>& bytes, int64_t around) {
    // Starts four rows above the marked one, but not before the data: offset 100 lies in row 6, so
    // the first row is 2, at offset 32; offset 20 would give -3 and starts at 0.
    const int64_t first = std::max<int64_t>(0, (around / 16 - 4) * 16);
    QString text;
    for (int64_t row = first; row < static_cast<int64_t>(bytes.size()) && row < first + 16 * 12; row += 16) {
        text += QStringLiteral("%1 ").arg(row, 8, 16, QLatin1Char('0'));
        QString chars;
        for (int64_t at = row; at < row + 16; ++at) {
            if (at < static_cast<int64_t>(bytes.size())) {
                const uint8_t byte = bytes[static_cast<size_t>(at)];
                text += (at == around ? QStringLiteral(">") : QStringLiteral(" ")) +
                        QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
                chars += byte >= 0x20 && byte < 0x7F ? QChar(byte) : QLatin1Char('.');
            } else {
                // A missing byte takes the same three columns as a present one, which keeps the
                // characters of a short last row aligned.
                text += QStringLiteral("   ");
            }
        }
        text += QStringLiteral("  ") + chars + QLatin1Char('\n');
    }
    return text;
}

}  // namespace

THexView::THexView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // Wrapping would break the columns, and so would a proportional font.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void THexView::SetBytes(const std::vector<uint8_t>& bytes, int64_t around) { setPlainText(HexRows(bytes, around)); }

}  // namespace vantelm
