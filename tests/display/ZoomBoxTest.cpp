// The zoom box on its own: steps stop at either end, a factor it does not
// offer changes nothing, and what assistive tools read follows the zoom.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include "display/ZoomBox.h"

namespace vantelm {
namespace {

TEST(ZoomBox, StepsStopAtEitherEndAndOnlyOfferedFactorsAreShown) {
    struct Case {
        const char* what;
        int factorBefore;
        int step;  // 0: SetFactor(set) instead
        int set;
        int factorAfter;  // 0 is Fit
    };
    const Case cases[] = {
        {"one step up", 1, 1, 0, 2},
        {"past the largest to Fit, and no further", 4, 5, 0, 0},
        {"down past the smallest", 2, -10, 0, 1},
        {"Fit, one step down", 0, -1, 0, 4},
        {"a factor the box offers", 1, 0, 4, 4},
        {"a factor it does not offer", 2, 0, 3, 2},
    };
    QWidget parent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TZoomBox box(&parent);
        box.SetFactor(c.factorBefore);
        ASSERT_EQ(box.Factor(), c.factorBefore);
        if (c.step != 0)
            box.Step(c.step);
        else
            box.SetFactor(c.set);
        EXPECT_EQ(box.Factor(), c.factorAfter);
        const QString shown = c.factorAfter == 0 ? QStringLiteral("Fit") : QStringLiteral("%1x").arg(c.factorAfter);
        EXPECT_EQ(box.currentText(), shown);
        EXPECT_EQ(box.accessibleDescription(), QStringLiteral("Zoom ") + shown);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Zoom"));
        EXPECT_EQ(face->text(QAccessible::Value), shown);
    }
}

}  // namespace
}  // namespace vantelm
