/*
 * Shows difference lines as a read-only document with one text block a line. SetLines rebuilds
 * that document, and ShowLine and CurrentLine then take a line's index to be its block number,
 * which holds as long as no line's text contains a line break. A ShowLine made while the view is
 * hidden leaves its centring to showEvent.
 */
#include "display/TextView.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>

namespace vantelm {

namespace {

struct TLineLook {
    const char* Mark;
    QColor Background;  // none for kept lines
};

TLineLook LookOf(TTextDiffLine::TChange change) {
    switch (change) {
        case TTextDiffLine::TChange::Removed: return {"- ", QColor(255, 215, 215)};
        case TTextDiffLine::TChange::Added: return {"+ ", QColor(210, 245, 210)};
        case TTextDiffLine::TChange::Same: break;
    }
    return {"  ", QColor()};
}

}  // namespace

TTextView::TTextView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // Keyboard users move through the text with a visible cursor.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font().pointSizeF());
    setFont(fixed);
}

void TTextView::SetLines(const std::vector<TTextDiffLine>& lines) {
    clear();
    QTextCursor cursor(document());
    // Groups the insertions into a single edit, so the document is not laid out again for each
    // line.
    cursor.beginEditBlock();
    bool first = true;
    for (const TTextDiffLine& line : lines) {
        const TLineLook look = LookOf(line.Change);
        QTextBlockFormat block;
        QTextCharFormat chars;
        // Black text keeps the pale backgrounds readable under a dark theme; kept lines stay with
        // the theme's own colours.
        if (look.Background.isValid()) {
            block.setBackground(look.Background);
            chars.setForeground(Qt::black);
        }
        // A cleared document still has one empty block. Inserting another for the first line would
        // leave a blank line on top and shift every index by one.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        cursor.insertText(QString::fromLatin1(look.Mark) +
                              QString::fromLatin1(line.Text.data(), static_cast<qsizetype>(line.Text.size())),
                          chars);
    }
    cursor.endEditBlock();
    moveCursor(QTextCursor::Start);
}

void TTextView::ShowLine(size_t index) {
    const QTextBlock block = document()->findBlockByNumber(static_cast<int>(index));
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    setTextCursor(cursor);
    // Centring depends on the height of the viewport, which is not settled before the view is
    // shown.
    if (isVisible())
        centerCursor();
    else
        FCentreWhenShown = true;
}

size_t TTextView::CurrentLine() const { return static_cast<size_t>(textCursor().blockNumber()); }

void TTextView::showEvent(QShowEvent* event) {
    QPlainTextEdit::showEvent(event);
    if (FCentreWhenShown) {
        FCentreWhenShown = false;
        centerCursor();
    }
}

}  // namespace vantelm
