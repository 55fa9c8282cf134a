// Text as lines, each kept, removed or added: the line differences of two
// texts, or one text with every line kept.
#pragma once

#include <QPlainTextEdit>
#include <vector>

#include "deltascan/RecordView.h"

namespace vantelm {

class TTextView : public QPlainTextEdit {
public:
    explicit TTextView(QWidget* parent);

    void SetLines(const std::vector<TTextDiffLine>& lines);
};

}  // namespace vantelm
