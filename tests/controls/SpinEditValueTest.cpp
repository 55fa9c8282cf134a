/*
 * Sets base, separator, digits, range and increment by program and checks how the spin edit turns
 * values into text and back. The tests keep two readings apart: CurrentValue gives the stored
 * value, while GetValue reads the shown text and stores nothing. CommitText joins them by storing
 * what was read, rewriting the text and firing OnChanged if the value differs. The base is set
 * before the separator, because it decides which separators are accepted.
 */
#include "controls/KtSpinEdit.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpinKit.h"
#include "controls/KtSpinEditButton.h"

namespace vantelm {
namespace {

constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();

// One format and the text it gives. Digits is a minimum count of digits that leaves out the sign
// and the $; a separator of 0 means none.
struct DisplayCase {
    int base;
    bool thousands;
    char separator;
    int digits;
    int32_t value;
    QString text;
};

TEST(SpinEditValue, ShowsTheValueInItsFormat) {
    // Base 0 is plain decimal and base 1 is hexadecimal with a $. Zeros go in behind the sign and
    // the $, so -26 with 4 digits becomes "-$001A". A request for 60 digits is cut to 41, which
    // gives 40 zeros before the 7.
    const std::vector<DisplayCase> cases = {
        {0, false, 0, 0, 0, "0"},
        {0, false, 0, 0, kLowest, "-2147483648"},
        {1, false, 0, 0, -26, "-$1A"},
        {1, false, 0, 0, 26, "$1A"},
        {16, false, 0, 0, 255, "FF"},
        {2, false, 0, 0, 5, "101"},
        {36, false, 0, 0, 35, "Z"},
        {0, true, '.', 0, 1000000, "1.000.000"},
        {0, true, '.', 0, -1000, "-1.000"},
        {0, false, 0, 5, 42, "00042"},
        {0, false, 0, 5, -42, "-00042"},
        {1, false, 0, 4, -26, "-$001A"},
        {0, false, 0, 60, 7, QString(40, '0') + "7"},
    };
    for (const auto& c : cases) {
        TKtSpinEdit edit;
        edit.SetBase(c.base);
        edit.SetThousandsSeparator(c.separator);
        edit.SetThousands(c.thousands);
        edit.SetDigits(c.digits);
        edit.SetValue(c.value);
        EXPECT_EQ(edit.text(), c.text) << "base " << c.base << " value " << c.value;
        // The edit has to read back its own output, with zeros, separators and $ included.
        EXPECT_EQ(edit.GetValue(), c.value) << edit.text().toStdString();
    }
}

struct ReadCase {
    QString text;
    int32_t minValue;
    int32_t maxValue;
    int32_t expected;  // with 77 as the last value set
};

TEST(SpinEditValue, ReadsTheTextWithinItsRange) {
    // An empty text or a lone "-" reads as 0 and is then clamped, giving 1 in the range 1 to 100.
    // Text that is no number, even just a leading blank, falls back to the 77. Numbers too large
    // for 32 bits saturate before the range applies.
    const std::vector<ReadCase> cases = {
        {"12", kLowest, kHighest, 12},
        {"", kLowest, kHighest, 0},
        {"", 1, 100, 1},
        {"500", 1, 100, 100},
        {"-500", 1, 100, 1},
        {"-", kLowest, kHighest, 0},
        {"12abc", kLowest, kHighest, 77},
        {" 5", kLowest, kHighest, 77},
        {"99999999999", kLowest, kHighest, kHighest},
        {"99999999999", 1, 100, 100},
        {"$1A", kLowest, kHighest, 26},
        // MinValue above MaxValue switches clamping off.
        {"500", 100, 1, 500},
    };
    for (const auto& c : cases) {
        TKtSpinEdit edit;
        edit.SetMinValue(c.minValue);
        edit.SetMaxValue(c.maxValue);
        // Set after the range, and 77 lies within 1 to 100, so no row clamps the fallback value.
        edit.SetValue(77);
        edit.setText(c.text);
        EXPECT_EQ(edit.GetValue(), c.expected) << "'" << c.text.toStdString() << "'";
        EXPECT_EQ(edit.CurrentValue(), 77) << "reading stores nothing";
    }
}

TEST(SpinEditValue, RangeChangesClampTheShownValue) {
    TKtSpinEdit edit;
    edit.SetValue(50);
    edit.SetMaxValue(10);
    EXPECT_EQ(edit.text(), "10");
    edit.SetMinValue(20);  // now above MaxValue: no clamping
    EXPECT_EQ(edit.text(), "10");
    // With the minimum at 20 and the maximum at 10, even a value below both is stored as given.
    edit.SetValue(-5);
    EXPECT_EQ(edit.CurrentValue(), -5);
}

TEST(SpinEditValue, SeparatorAndBaseSetters) {
    struct Case {
        int base;
        char separator;
        bool taken;
    };
    // A separator is refused if it could be read as a digit or a sign: A in the bases that take
    // hex letters, z in base 36 in spite of its lower case, and "-". In base 2 the character 2 is
    // no digit, so it is accepted.
    const std::vector<Case> cases = {
        {0, 'A', false},  {1, 'A', false},  {16, 'A', false}, {10, 'A', true},
        {10, '-', false}, {10, '5', false}, {36, 'z', false}, {2, '2', true},
    };
    for (const auto& c : cases) {
        TKtSpinEdit edit;
        edit.SetBase(c.base);
        edit.SetThousandsSeparator(c.separator);
        EXPECT_EQ(edit.ThousandsSeparator(), c.taken ? c.separator : 0) << "base " << c.base << " " << c.separator;
    }

    TKtSpinEdit edit;
    edit.SetBase(10);
    edit.SetThousands(true);
    edit.SetThousandsSeparator('A');
    edit.SetValue(1234567);
    EXPECT_EQ(edit.text(), "1A234A567");
    // In base 16 the A becomes a digit, so the separator is dropped while the value stays.
    edit.SetBase(16);
    EXPECT_EQ(edit.ThousandsSeparator(), 0);
    EXPECT_EQ(edit.CurrentValue(), 1234567);

    // Bases outside the range are ignored and leave 16 in place, whereas too many digits are cut
    // to the limit.
    edit.SetBase(37);
    edit.SetBase(-1);
    EXPECT_EQ(edit.Base(), 16);
    edit.SetDigits(99);
    EXPECT_EQ(edit.Digits(), 41);
}

TEST(SpinEditValue, TogglingThousandsKeepsTheValue) {
    TKtSpinEdit edit;
    edit.SetThousandsSeparator(',');
    edit.SetThousands(true);
    edit.SetValue(1234);
    EXPECT_EQ(edit.text(), "1,234");
    // Read with the old setting, shown with the new one.
    edit.SetThousands(false);
    EXPECT_EQ(edit.text(), "1234");
}

// One step call: count times the increment is added going up and subtracted going down.
struct StepCase {
    int32_t start;
    int32_t increment;
    bool up;
    int count;
    int32_t expected;
};

TEST(SpinEditValue, StepsSaturateAtTheEnds) {
    // Four steps of 3 from 5 give 17. Near the ends the result stops at the limit and does not
    // wrap: 2147483640 plus 10 gives 2147483647.
    const std::vector<StepCase> cases = {
        {5, 1, true, 1, 6},
        {5, 1, false, 1, 4},
        {5, 3, true, 4, 17},
        {2147483640, 10, true, 1, kHighest},
        {kLowest + 5, 10, false, 1, kLowest},
        {kHighest, 1, true, 1, kHighest},
        // A negative increment turns the direction around and saturates too.
        {5, -2, true, 1, 3},
        {kLowest + 1, -2, true, 1, kLowest},
        {kHighest - 1, -2, false, 1, kHighest},
        // The count times the increment would overflow 32 bits.
        {0, kHighest, true, 3, kHighest},
    };
    for (const auto& c : cases) {
        TKtSpinEdit edit;
        edit.Increment = c.increment;
        edit.SetValue(c.start);
        // The false keeps the step from firing a button click event.
        c.up ? edit.StepUp(c.count, false) : edit.StepDown(c.count, false);
        EXPECT_EQ(edit.CurrentValue(), c.expected) << c.start << (c.up ? " up " : " down ") << c.increment;
    }
}

TEST(SpinEditValue, StepsAreClampedToTheRange) {
    TKtSpinEdit edit;
    edit.SetMaxValue(10);
    edit.SetValue(10);
    int changes = 0;
    edit.OnChanged = [&](TKtSpinEdit&) { ++changes; };
    edit.StepUp(1, false);
    EXPECT_EQ(edit.CurrentValue(), 10);
    // A step that clamping cancels is no change and fires nothing.
    EXPECT_EQ(changes, 0);
    // Two steps in one call report a single change.
    edit.StepDown(2, false);
    EXPECT_EQ(edit.CurrentValue(), 8);
    EXPECT_EQ(changes, 1);
}

TEST(SpinEditValue, CommitFiresOnlyOnAChange) {
    TKtSpinEdit edit;
    edit.SetMinValue(1);
    edit.SetValue(5);
    std::vector<int32_t> changes;
    edit.OnChanged = [&](TKtSpinEdit& sender) { changes.push_back(sender.CurrentValue()); };

    // Three commits, one change: "12abc" returns to 5, the empty text becomes 1, and "0001" equals
    // the stored 1, so only its zeros vanish.
    edit.setText("12abc");
    edit.CommitText();
    EXPECT_EQ(edit.text(), "5");
    edit.setText("");
    edit.CommitText();
    EXPECT_EQ(edit.text(), "1");
    edit.setText("0001");
    edit.CommitText();
    EXPECT_EQ(edit.text(), "1");
    // A program's SetValue is no user change.
    edit.SetValue(9);
    EXPECT_EQ(changes, std::vector<int32_t>{1});
}

TEST(SpinEditValue, ReadOnlyBeepsAndKeepsItsValue) {
    TBeepCounter beeps;
    TKtSpinEdit edit;
    edit.SetValue(5);
    edit.setReadOnly(true);
    int clicks = 0;
    int changes = 0;
    edit.OnUpClick = [&](TKtSpinEdit&) { ++clicks; };
    edit.OnDownClick = [&](TKtSpinEdit&) { ++clicks; };
    edit.OnChanged = [&](TKtSpinEdit&) { ++changes; };
    edit.StepUp(1, true);
    edit.StepDown(1, true);
    edit.StepUp(1, false);
    EXPECT_EQ(edit.CurrentValue(), 5);
    EXPECT_EQ(beeps.Count, 3);
    // The two steps made with true still fire their click events on a read-only edit, though all
    // three beep and none moves the value.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace vantelm
