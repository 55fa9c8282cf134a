// vantelm: the command line over the archive library. It follows the
// programs' rules exactly and adds no behaviour of its own to the archives.
#include <CLI/CLI.hpp>

#include <iostream>

#include "archive/common/LodExceptions.h"
#include "cli/Commands.h"
#include "cli/Text.h"
#include "cli/SafeName.h"
#include "platform/Exceptions.h"

namespace {

constexpr int kFailure = 2;

constexpr const char* kNamesHelp =
    "Names inside archives are bytes. Text output and messages show bytes 0 to 31, 127 and 128 to 159 as "
    "\\xHH (two hex digits) and a backslash as \\\\; bytes 160 to 255 are the characters U+00A0 to U+00FF. "
    "Names given as arguments take the same escapes; a backslash that starts neither \\xHH nor \\\\ is "
    "taken as it stands. JSON output shows every byte as the character of the same code, unescaped.";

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
    app.footer(kNamesHelp);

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

    CompareOptions compare;
    CLI::App* compareCommand =
        app.add_subcommand("compare", "List the files of MODIFIED that are new or differ from ORIGINAL.");
    compareCommand->add_option("ORIGINAL", compare.original, "The archive as the game ships it")->required();
    compareCommand->add_option("MODIFIED", compare.modified, "The archive after the changes")->required();
    compareCommand->add_flag("--json", compare.json, "One JSON object, with the reason each file is listed");
    compareCommand->footer("Exit status: 0 when nothing is listed, 1 when files are, 2 on failure.");

    ExportOptions exportOptions;
    CLI::App* exportCommand = app.add_subcommand(
        "export", "Write the new and changed files of MODIFIED, in stored form, to a new archive TARGET.");
    exportCommand->add_option("ORIGINAL", exportOptions.original, "The archive as the game ships it")->required();
    exportCommand->add_option("MODIFIED", exportOptions.modified, "The archive after the changes")->required();
    exportCommand->add_option("TARGET", exportOptions.target, "The mod archive to write")->required();
    exportCommand->add_option("--skip", exportOptions.skip,
                              "Leave out the listed file of this name (letters in either case, escapes as the list shows "
                              "them); repeatable");
    exportCommand->footer(kNamesHelp);

    ExtractOptions extract;
    CLI::App* extractCommand = app.add_subcommand(
        "extract", "Write files of an archive to a folder, decoded so that vantelm add turns them back into the same records.");
    extractCommand->add_option("ARCHIVE", extract.archive, "The archive to read")->required();
    extractCommand->add_option("NAME", extract.names,
                               "Only the files of these names (whole names, letters in either case); all when none");
    extractCommand->add_option("-C", extract.folder, "The folder to write into (made when missing); the current one by default")
        ->type_name("DIR");
    extractCommand->add_flag("--raw", extract.raw, "Write the stored bytes unchanged, under the stored names");
    extractCommand->add_flag("--overwrite", extract.overwrite, "Replace files that exist already");
    extractCommand->add_option("--palettes", extract.palettes,
                               "The bitmaps archive whose palNNN records colour the sprites (a grey ramp otherwise)")
        ->type_name("BITMAPS_ARCHIVE");
    extractCommand->footer(
        std::string("Decoded: bitmaps and sprites as 8-bit BMP files (NAME.bmp), old-style NAME.pcx as NAME.bmp, "
                    "palettes as 768-byte NAME.act, data and map records and packed entries unpacked, sounds as "
                    "NAME.wav, videos with .smk or .bik when their names have no extension, and entries the adder "
                    "would wrap or convert as NAME.qvrawdata.\n") +
        kSafeNameHelp);

    ShowOptions show;
    CLI::App* showCommand =
        app.add_subcommand("show", "Show one file's table entry and what its record holds, without extracting it.");
    showCommand->add_option("ARCHIVE", show.archive, "The archive")->required();
    showCommand->add_option("NAME", show.name, "The file's name (letters in either case)")->required();
    showCommand->add_flag("--json", show.json, "One JSON object instead of text");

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
        if (compareCommand->parsed()) return RunCompare(compare, std::cout, std::cerr);
        if (exportCommand->parsed()) return RunExport(exportOptions, std::cout, std::cerr);
        if (extractCommand->parsed()) return RunExtract(extract, std::cout, std::cerr);
        if (showCommand->parsed()) return RunShow(show, std::cout);
    } catch (const vantelm::EKtLodException& e) {
        // Fixed texts, but one of them quotes the name that was refused.
        return Fail(ShowName(e.Message()));
    } catch (const vantelm::Exception& e) {
        return Fail(e.Message());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return kFailure;
}
