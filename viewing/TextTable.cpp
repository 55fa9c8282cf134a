/*
 * Turns the lines of a text, or of a diff of two texts, into table rows and a list of the places
 * that changed. TableOf first has CommonColumns check that the lines form a table at all, and the
 * later steps rely on the equal cell counts this ensures. It then walks the lines, making a row of
 * each kept line and handing each run of changed ones to AddChangedRun. Line numbers and marks
 * come last, once the rows are complete.
 */
#include "viewing/TextTable.h"

#include <algorithm>

namespace vantelm {

namespace {

using TLineChange = TTextDiffLine::TChange;

bool IsBlank(std::string_view line) { return line.empty() || line == "\x1a"; }

// The number of cells every line that is not blank has; none when they
// differ, or there are too few lines or cells for a table.
std::optional<size_t> CommonColumns(const std::vector<TTextDiffLine>& lines) {
    std::optional<size_t> columns;
    size_t rows = 0;
    for (const TTextDiffLine& line : lines) {
        if (IsBlank(line.Text)) continue;
        const size_t count = SplitCells(line.Text).size();
        if (columns && *columns != count) return std::nullopt;
        // The first line that is not blank sets the count and later ones must match it: lines of
        // 3, 3 and 2 cells make no table.
        columns = count;
        ++rows;
    }
    if (!columns || *columns < 2 || rows < 2) return std::nullopt;
    return columns;
}

TTableRow PairedRow(const TTextDiffLine& removed, const TTextDiffLine& added, size_t line) {
    TTableRow row{TTableRow::TChange::Changed, line, SplitCells(added.Text), {}, SplitCells(removed.Text), 0};
    // Was is indexed by the columns of Cells, which holds only because CommonColumns has found
    // both lines equally wide.
    for (size_t c = 0; c < row.Cells.size(); ++c) row.Differs.push_back(row.Cells[c] != row.Was[c]);
    return row;
}

// A run of changed lines [begin, end) as rows: pairs first, then what is
// left of either side.
void AddChangedRun(const std::vector<TTextDiffLine>& lines, size_t begin, size_t end, TTextTable& table) {
    std::vector<size_t> removed;
    std::vector<size_t> added;
    for (size_t i = begin; i < end; ++i) {
        if (IsBlank(lines[i].Text)) continue;
        (lines[i].Change == TLineChange::Removed ? removed : added).push_back(i);
    }
    const size_t pairs = std::min(removed.size(), added.size());
    for (size_t k = 0; k < pairs; ++k) table.Rows.push_back(PairedRow(lines[removed[k]], lines[added[k]], added[k]));
    for (size_t k = pairs; k < removed.size(); ++k)
        table.Rows.push_back({TTableRow::TChange::Removed, removed[k], SplitCells(lines[removed[k]].Text), {}, {}, 0});
    for (size_t k = pairs; k < added.size(); ++k)
        table.Rows.push_back({TTableRow::TChange::Added, added[k], SplitCells(lines[added[k]].Text), {}, {}, 0});
}

std::vector<TCellMark> MarksOf(const std::vector<TTableRow>& rows) {
    std::vector<TCellMark> marks;
    for (size_t r = 0; r < rows.size(); ++r) {
        const TTableRow& row = rows[r];
        if (row.Change == TTableRow::TChange::Removed || row.Change == TTableRow::TChange::Added)
            marks.push_back({r, 0, row.Line});
        // Differs is empty except in changed rows, so a row gets either one mark for the whole or
        // one for each differing cell. A pair whose cells are all equal gets none.
        for (size_t c = 0; c < row.Differs.size(); ++c)
            if (row.Differs[c]) marks.push_back({r, c, row.Line});
    }
    return marks;
}

// Each line's number in its own text: a removed line counts in the
// original, an added one in the modified, a same one in both.
std::vector<size_t> OwnLineNumbers(const std::vector<TTextDiffLine>& lines) {
    // Blank lines count here although they make no rows. For same, removed, added, same the
    // numbers are 1, 2, 2, 3.
    std::vector<size_t> numbers;
    size_t original = 0, modified = 0;
    for (const TTextDiffLine& line : lines) {
        if (line.Change != TLineChange::Added) ++original;
        if (line.Change != TLineChange::Removed) ++modified;
        numbers.push_back(line.Change == TLineChange::Removed ? original : modified);
    }
    return numbers;
}

}  // namespace

std::vector<std::string> SplitCells(std::string_view line) {
    std::vector<std::string> cells;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        // A tab at the end leaves an empty last cell, so "a\tb\t" has three cells; an empty line
        // has one.
        cells.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return cells;
        start = tab + 1;
    }
}

std::optional<TTextTable> TableOf(const std::vector<TTextDiffLine>& lines) {
    const std::optional<size_t> columns = CommonColumns(lines);
    if (!columns) return std::nullopt;
    TTextTable table;
    table.Columns = *columns;
    for (size_t i = 0; i < lines.size();) {
        if (lines[i].Change == TLineChange::Same) {
            if (!IsBlank(lines[i].Text))
                table.Rows.push_back({TTableRow::TChange::Same, i, SplitCells(lines[i].Text), {}, {}, 0});
            ++i;
            continue;
        }
        // The line at i is itself changed, so the run holds at least one line and the outer loop
        // moves on.
        size_t end = i;
        while (end < lines.size() && lines[end].Change != TLineChange::Same) ++end;
        AddChangedRun(lines, i, end, table);
        i = end;
    }
    const std::vector<size_t> numbers = OwnLineNumbers(lines);
    for (TTableRow& row : table.Rows) row.Number = numbers[row.Line];
    table.Marks = MarksOf(table.Rows);
    return table;
}

}  // namespace vantelm
