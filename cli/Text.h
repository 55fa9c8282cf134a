// How the command line shows archive content as text. Names are shown
// as every program shows them (archive/common/NameEscapes.h).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "archive/common/NameEscapes.h"

namespace vantelm::cli {

// The way back for names typed on the command line: UTF-8 text whose
// characters all lie below U+0100 becomes their bytes; anything else is
// taken as the bytes it is.
std::string Utf8ToBytes(std::string_view text);

// A path (of this system, so UTF-8 as a rule) for the terminal, escaped as
// names are: bytes 0 to 31 and 127, the characters U+0080 to U+009F and
// bytes that are not UTF-8 appear as \xHH, one escape per byte, and a
// backslash as two. Other UTF-8 characters stay as they are.
std::string ShowPath(std::string_view path);
// A message for the terminal: as ShowPath, but a backslash stays single,
// since the names a message quotes are escaped already.
std::string ShowMessage(std::string_view message);
// A name typed as an argument, back to its bytes: \xHH (either case) is
// the byte, two backslashes are one, and the text between the escapes
// becomes bytes as Utf8ToBytes makes them, all of it or none of it. A
// backslash that starts neither escape is itself. ParseNameArgument(ShowName(b)) == b for every b.
std::string ParseNameArgument(std::string_view typed);

// A size for people: bytes below 1024 as "900 B", larger ones in powers of
// 1024 with one decimal, "3.4 MiB".
std::string HumanSize(int64_t bytes);

// The size of the file at path (links followed) as HumanSize shows it;
// "0 B" when it cannot be had.
std::string HumanFileSize(const std::string& path);

// "1 file", "12 files".
std::string FileCount(int64_t count);

// Rows of cells printed in aligned columns; numeric columns align right.
class ColumnTable {
public:
    explicit ColumnTable(std::vector<bool> alignRight) : FAlignRight(std::move(alignRight)) {}
    void AddRow(std::vector<std::string> cells) { FRows.push_back(std::move(cells)); }
    void Print(std::ostream& out) const;

private:
    std::vector<bool> FAlignRight;
    std::vector<std::vector<std::string>> FRows;
};

}  // namespace vantelm::cli
