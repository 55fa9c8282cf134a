// The games' text records that are tab-separated tables, and which cells
// of such a table changed between two texts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewing/RecordSide.h"

namespace vantelm {

// A row of a table: kept, removed, added, or changed (a removed line paired
// with the added line that took its place).
struct TTableRow {
    enum class TChange : uint8_t { Same, Removed, Added, Changed };
    TChange Change = TChange::Same;
    // The index of the row's line in the lines the table was made from (the
    // added one of a changed row).
    size_t Line = 0;
    // The cells as they are now (the original's of a removed row).
    std::vector<std::string> Cells;
    // A changed row: which cells differ, and what they held before.
    std::vector<bool> Differs;
    std::vector<std::string> Was;
    // The row's line number in its own text, from 1: the modified one's, or
    // the original's for a removed row. Line counts the lines of both.
    size_t Number = 0;
};

// A place to step to: a changed cell, or the first cell of a row removed
// or added as a whole.
struct TCellMark {
    size_t Row = 0;
    size_t Column = 0;
    size_t Line = 0;
    bool operator==(const TCellMark&) const = default;
};

struct TTextTable {
    size_t Columns = 0;
    // Blank lines are left out; the first row is the header.
    std::vector<TTableRow> Rows;
    std::vector<TCellMark> Marks;
};

// The cells of a line, split at every tab.
std::vector<std::string> SplitCells(std::string_view line);

// The lines as a table, when they are one: at least two lines that are not
// blank (empty, or only an end-of-file mark), each with the same number of
// tab-separated cells, and that number at least two. Lines of a text diff
// make a table when every line of both texts does; in each run of changed
// lines the n-th removed line is paired with the n-th added one.
std::optional<TTextTable> TableOf(const std::vector<TTextDiffLine>& lines);

}  // namespace vantelm
