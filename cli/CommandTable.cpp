// The program's commands, each declared in its own file. A new command is
// its file and one line here, at the place the help is to list it.
#include "cli/Command.h"

namespace vantelm::cli {

Command ListCommand();
Command AddCommand();
Command CompareCommand();
Command ExportCommand();
Command MergeCommand();
Command ConflictsCommand();
Command ExtractCommand();
Command PackCommand();
Command ShowCommand();
Command CreateCommand();
Command DeleteCommand();
Command RenameCommand();
Command CompactCommand();
Command CheckCommand();

const std::vector<Command>& CommandTable() {
    static const std::vector<Command> table = [] {
        std::vector<Command> commands;
        commands.push_back(ListCommand());
        commands.push_back(AddCommand());
        commands.push_back(CompareCommand());
        commands.push_back(ExportCommand());
        commands.push_back(MergeCommand());
        commands.push_back(ConflictsCommand());
        commands.push_back(ExtractCommand());
        commands.push_back(PackCommand());
        commands.push_back(ShowCommand());
        commands.push_back(CreateCommand());
        commands.push_back(DeleteCommand());
        commands.push_back(RenameCommand());
        commands.push_back(CompactCommand());
        commands.push_back(CheckCommand());
        return commands;
    }();
    return table;
}

}  // namespace vantelm::cli
