// Text as lines, each kept, removed or added: the line differences of two
// texts, or one text with every line kept. Removed and added lines are
// coloured and marked - and +; long lines wrap, so a change at the end of
// one is in view.
#pragma once

#include <QPlainTextEdit>
#include <optional>
#include <vector>

#include "viewing/RecordSide.h"

namespace vantelm {

class TTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TTextView(QWidget* parent);

    void SetLines(const std::vector<TTextDiffLine>& lines);
    // Puts the cursor on line index and scrolls it into view, now or when
    // the view is first shown.
    void ShowLine(size_t index);
    // The line the cursor is on.
    size_t CurrentLine() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FCentreWhenShown = false;
};

}  // namespace vantelm
