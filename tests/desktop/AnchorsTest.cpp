/*
 * Checks the geometry a TAnchoredLayout gives its controls. Each test places widgets at designed
 * rectangles in a 200 by 100 area. The first then calls Apply with a new size and compares the
 * results, while the second expects labels to be positioned as soon as PlaceLabel returns.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "desktop/Anchors.h"

namespace vantelm {
namespace {

TEST(Anchors, ControlsKeepTheirDistanceToTheAnchoredEdges) {
    QWidget window;
    auto* fixed = new QWidget(&window);
    auto* right = new QWidget(&window);
    auto* stretched = new QWidget(&window);
    auto* all = new QWidget(&window);
    TAnchoredLayout layout(QSize(200, 100));
    layout.Place(fixed, {8, 8, 20, 10});
    // The designed right edge is 170 + 23 = 193, 7 short of 200. At width 300 the same gap puts
    // the left side at 300 - 7 - 23 = 270.
    layout.Place(right, {170, 8, 23, 21}, akTop | akRight);
    layout.Place(stretched, {64, 8, 100, 21}, akLeft | akTop | akRight);
    layout.Place(all, {8, 40, 184, 52}, akLeft | akTop | akRight | akBottom);

    layout.Apply(QSize(300, 150));
    EXPECT_EQ(fixed->geometry(), QRect(8, 8, 20, 10));
    EXPECT_EQ(right->geometry(), QRect(270, 8, 23, 21));
    EXPECT_EQ(stretched->geometry(), QRect(64, 8, 200, 21));
    EXPECT_EQ(all->geometry(), QRect(8, 40, 284, 102));

    // The width shrinks by 150, so 100 becomes -50 and stops at 0, while 184 still leaves 34.
    layout.Apply(QSize(50, 20));  // smaller than designed: sizes stop at 0
    EXPECT_EQ(stretched->geometry(), QRect(64, 8, 0, 21));
    EXPECT_EQ(all->geometry(), QRect(8, 40, 34, 0));
}

TEST(Anchors, LabelsTakeTheirCaptionsSizeFromTheirDesignedCorner) {
    QWidget window;
    auto* left = new QLabel(QStringLiteral("Modified"), &window);
    auto* rightAligned = new QLabel(QStringLiteral("Files"), &window);
    rightAligned->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TAnchoredLayout layout(QSize(200, 100));
    layout.PlaceLabel(left, {8, 38, 5, 13});
    layout.PlaceLabel(rightAligned, {118, 38, 21, 13});
    EXPECT_EQ(left->geometry(), QRect(QPoint(8, 38), left->sizeHint()));
    // QRect::right() is left + width - 1, hence 118 + 21 - 1 = 138.
    EXPECT_EQ(rightAligned->geometry().right(), 138);
    EXPECT_EQ(rightAligned->geometry().top(), 38);
    EXPECT_EQ(rightAligned->size(), rightAligned->sizeHint());
}

}  // namespace
}  // namespace vantelm
