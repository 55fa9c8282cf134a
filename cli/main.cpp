// vantelm: the command line over the archive library. It follows the
// programs' rules exactly and adds no behaviour of its own to the archives.
#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/Commands.h"
#include "platform/Exceptions.h"

namespace {

constexpr int kFailure = 2;

int Fail(const std::string& message) {
    std::cerr << "vantelm: " << message << '\n';
    return kFailure;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vantelm::cli;

    CLI::App app{"Lists, compares, exports and fills the LOD, SND and VID archives of the Quorvan games.", "vantelm"};
    app.set_version_flag("--version", std::string("vantelm ") + VANTELM_VERSION);
    app.require_subcommand(1);

    ListOptions list;
    CLI::App* listCommand = app.add_subcommand("list", "List the files of an archive in table order.");
    listCommand->add_option("ARCHIVE", list.archive, "The archive (.lod, .snd, .vid, .qv6, .qv7, .kyr)")->required();
    listCommand->add_flag("--json", list.json, "One JSON object instead of text");

    AddOptions add;
    CLI::App* addCommand = app.add_subcommand("add", "Add files to an archive, converting them as the archive wants.");
    addCommand->add_option("ARCHIVE", add.archive, "The archive to add to")->required();
    addCommand->add_option("--palette", add.palette, "Palette number for sprites (any signed 32-bit value)")
        ->default_val(0);
    addCommand->add_option("FILE", add.files, "Files to add, in this order")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version end well; every usage error is a failure like any other.
        const int status = app.exit(e);
        return status == 0 ? 0 : kFailure;
    }

    try {
        if (listCommand->parsed()) return RunList(list, std::cout);
        if (addCommand->parsed()) return RunAdd(add, std::cout, std::cerr);
    } catch (const vantelm::Exception& e) {
        return Fail(e.Message());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return kFailure;
}
