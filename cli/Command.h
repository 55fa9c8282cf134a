// A command of the vantelm program as its own file declares it: its name,
// its help, its arguments bound to the fields of its options, and its run.
// The program's entry point turns these declarations into the parser, so
// that the parser's heavy header is compiled once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vantelm::cli {

// What every command's run gets beside its options.
struct CommandContext {
    std::ostream& out;
    std::ostream& err;
    bool quiet = false;  // no progress, warnings or per-file reports
};

// One argument of a command: a positional one when its name has no dash,
// an option or a flag otherwise ("-C", "--json"), bound to the field it fills.
struct CommandArgument {
    using Field = std::variant<bool*, std::string*, std::vector<std::string>*, int32_t*>;
    CommandArgument(std::string argumentName, std::string argumentHelp, Field argumentField)
        : name(std::move(argumentName)), help(std::move(argumentHelp)), field(argumentField) {}

    std::string name;
    std::string help;
    Field field;
    bool required = false;
    std::string typeName;       // the value's name in the help ("DIR"); the parser's own when empty
    bool showsDefault = false;  // the help shows the field's value before parsing

    CommandArgument& Required() {
        required = true;
        return *this;
    }
    CommandArgument& TypeName(std::string value) {
        typeName = std::move(value);
        return *this;
    }
    CommandArgument& ShowsDefault() {
        showsDefault = true;
        return *this;
    }
};

struct Command {
    Command(std::string commandName, std::string commandSummary, std::string commandFooter = {})
        : name(std::move(commandName)), summary(std::move(commandSummary)), footer(std::move(commandFooter)) {}

    std::string name;
    std::string summary;  // one line, in the list of commands
    std::string footer;   // the longer help after the arguments; none when empty
    std::vector<CommandArgument> arguments;
    // The exit status; failures are raised as the library's exceptions.
    std::function<int(const CommandContext&)> run;

    // Declares an argument, in the order the help lists them: positional
    // when the name has no dash; a bool field makes a flag.
    template <typename Field>
    CommandArgument& Add(std::string argumentName, Field& field, std::string argumentHelp) {
        arguments.emplace_back(std::move(argumentName), std::move(argumentHelp), &field);
        return arguments.back();
    }
};

// The run of a command over its options: the options' quiet field, when
// they have one, takes the program's -q.
template <typename Options>
std::function<int(const CommandContext&)> Runs(std::shared_ptr<Options> options,
                                               int (*run)(const Options&, std::ostream&, std::ostream&)) {
    return [options, run](const CommandContext& context) {
        if constexpr (requires { options->quiet; }) options->quiet = context.quiet;
        return run(*options, context.out, context.err);
    };
}

// Every command, in the order the program's help lists them.
const std::vector<Command>& CommandTable();

// How names are typed and shown, for the program's help and for the
// commands that take names.
extern const char* const kNamesHelp;
// How names given as patterns match, for the commands that take them.
extern const char* const kPatternsHelp;
// The --exact flag of those commands.
void AddExactFlag(Command& command, bool& exact);

}  // namespace vantelm::cli
