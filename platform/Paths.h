// Path text helpers. Paths are byte strings with '/' as the delimiter.
#pragma once

#include <string>
#include <string_view>

namespace vantelm {

inline constexpr char kPathDelim = '/';

// Up to and including the last delimiter; empty for a bare name.
std::string ExtractFilePath(std::string_view path);
// After the last delimiter.
std::string ExtractFileName(std::string_view path);
// From the last dot after the last delimiter, dot included; empty when none.
std::string ExtractFileExt(std::string_view path);
std::string ChangeFileExt(std::string_view path, std::string_view extension);
// Absolute, with "." and ".." resolved textually.
std::string ExpandFileName(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);

bool FileExists(const std::string& path);       // an existing file, not a folder
bool DirectoryExists(const std::string& path);  // an existing folder

// ASCII letters compared case-insensitively, all other bytes exactly.
bool SameTextAscii(std::string_view a, std::string_view b);
std::string LowerCaseAscii(std::string_view text);

}  // namespace vantelm
