// vantelm: the command line over the archive library. It follows the
// programs' rules exactly and adds no behaviour of its own to the archives.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "cli/Command.h"
#include "cli/Failure.h"
#include "cli/ImagingModule.h"
#include "cli/Usage.h"
#include "support/RemoveIfKilled.h"

namespace {

using namespace vantelm::cli;
using vantelm::TKtImageWork;

// Kept apart from 0 and 1, which compare and conflicts use for their results: a script can tell
// "differences found" from "could not compare".
constexpr int kFailure = 2;

// Whatever a command raised, as the user sees it.
int Report(const std::exception& failure, bool verbose) {
    std::cerr << TerminalText(AboutFile({}, failure));
    // The pointer may be null, as the image library is loaded only on demand. An empty TWarnings
    // then stands in, so the test below has one object to look at in either case.
    const TKtImageWork* images = LoadedImagingModule();
    const TKtImageWork::TWarnings warnings = images != nullptr ? images->Warnings() : TKtImageWork::TWarnings{};
    if (verbose && warnings.Count > 0)
        std::cerr << "vantelm: the image library warned " << warnings.Count
                  << " time(s), first: " << OneLine(warnings.First) << '\n';
    // Returning the status lets main assign it and still go on to close standard output, instead
    // of leaving from the handler.
    return kFailure;
}

// Output that did not reach its file is a failure, as it is for cat: a full
// disk must not pass for a listing.
int FinishStandardOutput(int status) {
    // Both layers are asked, because a failed write may be recorded in the C stream or only in the
    // state of std::cout. This has to happen before fclose, after which stdout may no longer be
    // examined.
    const bool failedBefore = std::ferror(stdout) != 0 || !std::cout;
    const int earlier = errno;  // most likely still the failed write's reason
    // Cleared so that a value found after fclose comes from the close and not from some earlier
    // call.
    errno = 0;
    // Closing flushes what is still buffered, so a short listing on a full disk may fail only
    // here. Nothing can be written to standard output afterwards.
    const bool closeFailed = std::fclose(stdout) != 0;
    if (!failedBefore && !closeFailed) return status;
    // The close's own reason comes first, then the one saved before it, then a general I/O error.
    // If a write failed with ENOSPC and the close leaves errno at 0, the message still names the
    // full disk; if both are 0, it is EIO.
    const int code = errno != 0 ? errno : earlier != 0 ? earlier : EIO;
    std::cerr << "vantelm: standard output: " << std::strerror(code) << '\n';
    // Replaces whatever the command returned, even 0 or 1: a result the reader did not get in full
    // must not count as a result.
    return kFailure;
}

// The parser's part of a command, from its declaration.
CLI::App* AddToParser(CLI::App& app, const Command& command) {
    CLI::App* parser = app.add_subcommand(command.name, command.summary);
    if (!command.footer.empty()) parser->footer(command.footer);
    for (const CommandArgument& argument : command.arguments) {
        CLI::Option* option = std::visit(
            [&](auto* field) {
                if constexpr (std::is_same_v<decltype(field), bool*>)
                    return parser->add_flag(argument.name, *field, argument.help);
                else if (argument.showsDefault)
                    return parser->add_option(argument.name, *field, argument.help)->default_val(*field);
                else
                    return parser->add_option(argument.name, *field, argument.help);
            },
            argument.field);
        if (!argument.typeName.empty()) option->type_name(argument.typeName);
        if (argument.required) option->required();
    }
    return parser;
}

}  // namespace

int main(int argc, char** argv) {
    // A compact's copy of the archive must not stay behind when the user
    // stops the program.
    vantelm::RemoveRegisteredFilesOnSignals();
    // Qt Gui is loaded only by a command that adds a bitmap.
    vantelm::SetImageWorkSource(&LoadImagingModule);
    // Past a file-size limit a write then fails (EFBIG) and is reported like
    // a full disk, with every file and archive left whole, instead of the
    // signal ending the program in the middle of a write.
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App app{
        "Lists, compares, exports, fills, renames and checks the LOD, SND and VID archives of the Quorvan games.",
        "vantelm"};
    app.set_version_flag("--version", std::string("vantelm ") + VANTELM_VERSION);
    app.require_subcommand(1);
    app.fallthrough();  // -q and -v before or after the command
    app.footer(std::string(kPatternsHelp) + "\n" + kNamesHelp);
    bool quiet = false;
    bool verbose = false;
    app.add_flag("-q,--quiet", quiet, "No progress, warnings or per-file reports; results still print");
    app.add_flag("-v,--verbose", verbose, "After a failure, also the image library's first warning");

    std::vector<std::pair<CLI::App*, const Command*>> parsers;
    std::vector<std::string> commands;
    for (const Command& command : CommandTable()) {
        parsers.emplace_back(AddToParser(app, command), &command);
        commands.push_back(command.name);
    }

    if (argc <= 1) {
        std::cerr << app.help();
        return kFailure;
    }
    if (const auto unknown = UnknownCommand(commands, argc, argv)) {
        std::cerr << *unknown;
        return kFailure;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // help and version end well
        std::cerr << UsageErrorText(e.what(), argc, argv);
        return kFailure;
    }

    int status = kFailure;
    try {
        for (const auto& [parser, command] : parsers)
            if (parser->parsed()) status = command->run({std::cout, std::cerr, quiet});
    } catch (const std::exception& failure) {
        status = Report(failure, verbose);
    }
    return FinishStandardOutput(status);
}
