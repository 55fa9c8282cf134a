#include "deltascan/ComparisonPages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "deltascan/HexView.h"
#include "deltascan/PaletteView.h"
#include "deltascan/TextView.h"
#include "deltascan/ViewerSummary.h"

namespace vantelm {

namespace {

// The page: the summary on top, then what the caller adds.
QVBoxLayout* NewPage(QWidget*& page, QWidget* parent, const QString& summary) {
    page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeSummaryLabel(page, summary));
    return layout;
}

}  // namespace

QWidget* MakePaletteComparison(const TRecordView& view, QWidget* parent) {
    QWidget* page = nullptr;
    QVBoxLayout* layout = NewPage(page, parent,
                                  view.IsNew() ? QStringLiteral("A new file: only the modified side is shown.")
                                               : QStringLiteral("Differing entries are crossed."));
    auto* sides = new QHBoxLayout;
    for (const bool original : {true, false}) {
        if (original && view.IsNew()) continue;
        const QString caption = original ? QStringLiteral("Original") : QStringLiteral("Modified");
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(caption, page));
        auto* swatches = new TPaletteView(page);
        swatches->setAccessibleName(caption + QStringLiteral(" palette"));
        swatches->SetPalette(original ? view.Original.Palette : view.Modified.Palette, view.DifferentPaletteEntries);
        column->addWidget(swatches);
        column->addStretch();
        sides->addLayout(column);
    }
    layout->addLayout(sides, 1);
    return page;
}

QWidget* MakeTextComparison(const TRecordView& view, QWidget* parent) {
    QWidget* page = nullptr;
    QVBoxLayout* layout = NewPage(
        page, parent,
        view.IsNew() ? QStringLiteral("A new file: only the modified side is shown.\nModified: %1")
                           .arg(SideSummary(view, view.Modified))
                     : QStringLiteral("Lines of the original marked -, of the modified +.\nOriginal: %1\nModified: %2")
                           .arg(SideSummary(view, view.Original), SideSummary(view, view.Modified)));
    auto* text = new TTextView(page);
    text->setAccessibleName(QStringLiteral("Line differences"));
    text->SetLines(view.Lines);
    layout->addWidget(text);
    return page;
}

QWidget* MakeByteComparison(const TRecordView& view, QWidget* parent) {
    const int64_t at = view.FirstDifference.value_or(0);
    QString summary = SidesSummary(view);
    if (!view.IsNew())
        summary += view.FirstDifference ? QStringLiteral("\nFirst difference at offset %1 (0x%2), marked >.").arg(at).arg(at, 0, 16)
                                        : QStringLiteral("\nThe contents are the same.");
    QWidget* page = nullptr;
    QVBoxLayout* layout = NewPage(page, parent, summary);
    auto* sides = new QHBoxLayout;
    for (const bool original : {true, false}) {
        if (original && view.IsNew()) continue;
        auto* hex = new THexView(page);
        hex->setAccessibleName(original ? QStringLiteral("Original bytes") : QStringLiteral("Modified bytes"));
        hex->SetBytes(original ? view.Original.Content : view.Modified.Content, at);
        sides->addWidget(hex);
    }
    layout->addLayout(sides, 1);
    return page;
}

QWidget* MakeFailureComparison(const TRecordView& view, QWidget* parent) {
    QString text;
    if (view.Original.Present && !view.Original.Failure.empty())
        text += QStringLiteral("The original cannot be shown: %1\n").arg(QString::fromLocal8Bit(view.Original.Failure));
    if (!view.Modified.Failure.empty())
        text += QStringLiteral("The modified file cannot be shown: %1").arg(QString::fromLocal8Bit(view.Modified.Failure));
    QWidget* page = nullptr;
    NewPage(page, parent, text.trimmed())->addStretch();
    return page;
}

}  // namespace vantelm
