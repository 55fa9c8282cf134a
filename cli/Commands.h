// The commands of the vantelm program. Each writes its result to out and
// answers the exit status; failures are raised as the library's exceptions
// and reported by main.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vantelm::cli {

struct ListOptions {
    std::string archive;
    bool json = false;
    bool humanReadable = false;
    bool quiet = false;
};
// An archive that ends before the data its table describes is listed all
// the same, with a warning on err that names the files cut.
int RunList(const ListOptions& options, std::ostream& out, std::ostream& err);

struct AddOptions {
    std::string archive;
    int32_t palette = 0;
    std::vector<std::string> files;  // files, and folders whose files are added
    bool force = false;              // replace records that hold the same content too
    bool quiet = false;
};
int RunAdd(const AddOptions& options, std::ostream& out, std::ostream& err);

struct CompareOptions {
    std::string original;
    std::string modified;
    bool json = false;
    bool namesOnly = false;
    bool quiet = false;  // nothing printed; the exit status tells
};
// 0 when nothing is new or changed, 1 when something is (as diff and cmp do).
int RunCompare(const CompareOptions& options, std::ostream& out, std::ostream& err);

struct ConflictsOptions {
    std::vector<std::string> archives;  // in the order the game loads them, the last winning
    bool json = false;
    bool quiet = false;  // nothing printed; the exit status tells
};
// 0 when no name is held with different contents, 1 when one is.
int RunConflicts(const ConflictsOptions& options, std::ostream& out, std::ostream& err);

struct ExportOptions {
    std::string original;
    std::string modified;
    std::string target;
    std::vector<std::string> skip;  // entries deleted from the list before exporting
    bool quiet = false;
};
int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err);

struct ExtractOptions {
    std::string archive;
    std::vector<std::string> names;  // none: every file
    std::string folder;              // empty: the current folder
    bool raw = false;
    bool overwrite = false;
    std::string palettes;  // the bitmaps archive holding the sprites' palettes
    bool quiet = false;
};
int RunExtract(const ExtractOptions& options, std::ostream& out, std::ostream& err);

struct ShowOptions {
    std::string archive;
    std::string name;
    bool json = false;
};
int RunShow(const ShowOptions& options, std::ostream& out);

struct CreateOptions {
    std::string target;
    std::string like;
    bool overwrite = false;
    bool quiet = false;
};
int RunCreate(const CreateOptions& options, std::ostream& out, std::ostream& err);

struct DeleteOptions {
    std::string archive;
    std::vector<std::string> names;
    bool quiet = false;
};
int RunDelete(const DeleteOptions& options, std::ostream& out, std::ostream& err);

struct CompactOptions {
    std::string archive;
    bool quiet = false;
};
int RunCompact(const CompactOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vantelm::cli
