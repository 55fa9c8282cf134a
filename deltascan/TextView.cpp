/*
 * Shows line differences as read-only plain text, with a two-character mark before each line.
 * SetLines builds the whole text first and replaces what was shown.
 */
#include "deltascan/TextView.h"

#include <QFontDatabase>

namespace vantelm {

TTextView::TTextView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void TTextView::SetLines(const std::vector<TTextDiffLine>& lines) {
    QString text;
    for (const TTextDiffLine& line : lines) {
        const char* mark = line.Change == TTextDiffLine::TChange::Same      ? "  "
                           : line.Change == TTextDiffLine::TChange::Removed ? "- "
                                                                             : "+ ";
        // Latin-1 turns each byte into one character, so no byte sequence can fail to decode.
        text += QString::fromLatin1(mark) + QString::fromLatin1(line.Text.data(), static_cast<qsizetype>(line.Text.size())) +
                QLatin1Char('\n');
    }
    setPlainText(text);
}

}  // namespace vantelm
