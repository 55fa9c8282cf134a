/*
 * Works on path text by finding the last delimiter or dot. Only ExpandFileName, for the current
 * folder, and the two existence checks ask the system. Case folding is limited to ASCII.
 */
#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace vantelm {

std::string ExtractFilePath(std::string_view path) {
    const size_t slash = path.rfind(kPathDelim);
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtractFileName(std::string_view path) {
    const size_t slash = path.rfind(kPathDelim);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtractFileExt(std::string_view path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind(kPathDelim);
    // In "a.d/b" the last dot belongs to the folder, so there is no extension; for "/x/.rc" the
    // whole name ".rc" is one.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view extension) {
    const std::string ext = ExtractFileExt(path);
    // The new extension is joined as given, so it must bring its own dot; a path without an
    // extension just gains it.
    return std::string(path.substr(0, path.size() - ext.size())) + std::string(extension);
}

std::string ExpandFileName(std::string_view path) {
    std::string full;
    if (path.empty() || path.front() != kPathDelim) {
        std::vector<char> cwd(4096);
        if (getcwd(cwd.data(), cwd.size()) != nullptr) full = cwd.data();
        full += kPathDelim;
    }
    full += path;

    std::vector<std::string> parts;
    size_t start = 0;
    // "/a/./b/../c" leaves the parts a and c, giving "/a/c". Empty parts from doubled delimiters
    // drop out, and ".." at the root has nothing to remove.
    while (start <= full.size()) {
        size_t end = full.find(kPathDelim, start);
        if (end == std::string::npos) end = full.size();
        const std::string part = full.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts) result += kPathDelim + part;
    // A trailing delimiter survives, so "/a/" stays "/a/", while a path with no parts left, such
    // as "/..", becomes "/".
    if (result.empty() || (!full.empty() && full.back() == kPathDelim)) result += kPathDelim;
    return result;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
    // Removes one delimiter at most, and turns "/" into an empty string.
    if (!path.empty() && path.back() == kPathDelim) path.remove_suffix(1);
    return std::string(path);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link counts as its target and a dangling one as absent.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Bytes outside A to Z pass unchanged whatever the locale, so UTF-8 sequences stay whole.
static char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

std::string LowerCaseAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

}  // namespace vantelm
