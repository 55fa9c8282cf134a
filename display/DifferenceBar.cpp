/*
 * Keeps an optional position in a list of fixed length and moves it by button, key or a direct
 * call. Buttons and shortcuts both go through Step, which works out the target index and hands it
 * to Show; Show stores it, refreshes the texts and buttons, and then calls OnShow. The position
 * starts unset and the constructor calls nothing, so the owner sets OnShow first and then calls
 * Show to open on a difference.
 */
#include "display/DifferenceBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "controls/ApplicationErrors.h"

namespace vantelm {

TDifferenceBar::TDifferenceBar(const QString& noun, size_t count, QWidget* parent)
    : QWidget(parent),
      FNoun(noun),
      FCount(count),
      FWhere(new QLabel(this)),
      FPrevious(new QPushButton(QStringLiteral("&Previous"), this)),
      FNext(new QPushButton(QStringLiteral("&Next"), this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPrevious);
    layout->addWidget(FNext);
    layout->addWidget(FWhere, 1);
    FPrevious->setAccessibleName(QStringLiteral("Previous %1").arg(noun));
    FPrevious->setToolTip(QStringLiteral("Previous %1 (Shift+F7)").arg(noun));
    FNext->setAccessibleName(QStringLiteral("Next %1").arg(noun));
    FNext->setToolTip(QStringLiteral("Next %1 (F7)").arg(noun));
    connect(FPrevious, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(FNext, &QPushButton::clicked, this, [this] { Step(1); });
    for (const auto& [key, step] :
         {std::pair{QKeySequence(Qt::Key_F7), 1}, std::pair{QKeySequence(Qt::SHIFT | Qt::Key_F7), -1}}) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        // Wherever the focus is in the window.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, step = step] { Step(step); });
    }
    UpdateControls();
}

void TDifferenceBar::Show(size_t index) {
    // An index past the end leaves the position as it was and calls nothing.
    if (index >= FCount) return;
    FCurrent = index;
    UpdateControls();
    // Called last, so a handler that asks for Current gets the new index, and an error in it
    // leaves the bar already updated.
    if (OnShow) Guarded([&] { OnShow(index); });
}

void TDifferenceBar::Step(int step) {
    if (FCount == 0) return;
    if (!FCurrent) {
        // With no position yet, a step forward starts at the first difference and a step back at
        // the last. Only Shift+F7 can ask for the latter, as the previous button is then disabled.
        Show(step > 0 ? 0 : FCount - 1);
        return;
    }
    // The shortcuts stay active when a button is disabled, so the ends are checked here too; below
    // 0 the unsigned index would wrap round.
    if ((step < 0 && *FCurrent == 0) || (step > 0 && *FCurrent + 1 >= FCount)) return;
    Show(step > 0 ? *FCurrent + 1 : *FCurrent - 1);
}

void TDifferenceBar::UpdateControls() {
    QString noun = FNoun;
    // The noun must not be empty, since its first letter is taken here.
    noun[0] = noun[0].toUpper();
    if (FCount == 0)
        FWhere->setText(QStringLiteral("No %1s").arg(FNoun));
    else if (!FCurrent)
        FWhere->setText(QStringLiteral("%1 %2s").arg(FCount).arg(FNoun));
    else
        FWhere->setText(QStringLiteral("%1 %2 of %3").arg(noun).arg(*FCurrent + 1).arg(FCount));
    FPrevious->setEnabled(FCurrent && *FCurrent > 0);
    FNext->setEnabled(FCount > 0 && (!FCurrent || *FCurrent + 1 < FCount));
}

}  // namespace vantelm
