// Which texts are shown as tables, and which cells of a changed table are
// marked.
#include <gtest/gtest.h>

#include "viewing/TextTable.h"

namespace vantelm::test {
namespace {

using TChange = TTextDiffLine::TChange;

std::vector<TTextDiffLine> Same(std::initializer_list<const char*> lines) {
    std::vector<TTextDiffLine> out;
    for (const char* line : lines) out.push_back({TChange::Same, line});
    return out;
}

// Each case checks two things at once: whether the lines make a table, and how many columns it
// then has.
TEST(TextTable, TellsTablesFromText) {
    struct TCase {
        const char* what;
        std::vector<TTextDiffLine> lines;
        std::optional<size_t> columns;  // none: not a table
    };
    // A table needs at least two rows of one width, two columns or more. Blank lines and the lone
    // end mark are dropped before counting, so "a\tb" with "" leaves one row and fails, while
    // "\t\t" is a row of three empty cells. Removed lines count too: "x" has one cell against two.
    const TCase cases[] = {
        {"a header and a row", Same({"Name\tCost", "Sword\t10"}), 2},
        {"blank lines and an end mark left out", Same({"a\tb\tc", "", "1\t2\t3", "\x1a"}), 3},
        {"empty cells count", Same({"a\t\tc", "\t\t"}), 3},
        {"one line only", Same({"a\tb", ""}), std::nullopt},
        {"one column", Same({"a", "b"}), std::nullopt},
        {"rows of other widths", Same({"a\tb", "1\t2\t3"}), std::nullopt},
        {"prose", Same({"Once upon a time", "there was\ta tab"}), std::nullopt},
        {"nothing", {}, std::nullopt},
        {"a diff whose removed line is narrower", {{TChange::Same, "a\tb"}, {TChange::Removed, "x"}}, std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<TTextTable> table = TableOf(c.lines);
        // A mismatch here ends the whole test, so the dereference of c.columns below is reached
        // only when it holds a value.
        ASSERT_EQ(table.has_value(), c.columns.has_value());
        if (table) {
            EXPECT_EQ(table->Columns, *c.columns);
        }
    }
}

TEST(TextTable, SameTextHasRowsAndNoMarks) {
    const std::optional<TTextTable> table = TableOf(Same({"Name\tCost", "", "Sword\t10"}));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Rows.size(), 2u);
    EXPECT_EQ(table->Rows[1].Cells, (std::vector<std::string>{"Sword", "10"}));
    // Line is the index among the lines given, blank ones included, so the second row is at 2.
    EXPECT_EQ(table->Rows[1].Line, 2u);
    EXPECT_TRUE(table->Marks.empty());
}

TEST(TextTable, MarksChangedCellsOfPairedRowsAndWholeRowsOtherwise) {
    const std::vector<TTextDiffLine> lines = {
        {TChange::Same, "Name\tCost\tWeight"},  // 0
        {TChange::Removed, "Sword\t10\t5"},     // 1
        {TChange::Removed, "Axe\t7\t9"},        // 2
        {TChange::Added, "Sword\t12\t6"},       // 3
        {TChange::Same, "Bow\t3\t1"},           // 4
        {TChange::Added, "Mace\t8\t8"},         // 5
    };
    const std::optional<TTextTable> table = TableOf(lines);
    ASSERT_TRUE(table);
    // Six lines make five rows, because the removed and the added Sword share one.
    ASSERT_EQ(table->Rows.size(), 5u);
    const TTableRow& changed = table->Rows[1];
    EXPECT_EQ(changed.Change, TTableRow::TChange::Changed);
    // A paired row points at its added line, 3, and keeps the removed line's cells in Was.
    EXPECT_EQ(changed.Line, 3u);
    EXPECT_EQ(changed.Cells, (std::vector<std::string>{"Sword", "12", "6"}));
    EXPECT_EQ(changed.Was, (std::vector<std::string>{"Sword", "10", "5"}));
    EXPECT_EQ(changed.Differs, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(table->Rows[2].Change, TTableRow::TChange::Removed);
    EXPECT_EQ(table->Rows[2].Cells[0], "Axe");
    EXPECT_EQ(table->Rows[3].Change, TTableRow::TChange::Same);
    EXPECT_EQ(table->Rows[4].Change, TTableRow::TChange::Added);
    // Numbered as each side's own text numbers its lines: the changed row is
    // line 2 of the modified, the removed Axe line 3 of the original.
    std::vector<size_t> numbers;
    for (const TTableRow& row : table->Rows) numbers.push_back(row.Number);
    // Bow, in both texts, takes its number from the modified one: 3, not 4.
    EXPECT_EQ(numbers, (std::vector<size_t>{1, 2, 3, 3, 4}));
    // Each mark is a row, a column and a line: one for each differing cell of a changed row, but a
    // single one at column 0 for a row removed or added whole.
    const std::vector<TCellMark> marks = {{1, 1, 3}, {1, 2, 3}, {2, 0, 2}, {4, 0, 5}};
    EXPECT_EQ(table->Marks, marks);
}

}  // namespace
}  // namespace vantelm::test
