// The manual page and the bash completion list every command the program
// has: a command added to the command table must reach both.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/Command.h"

namespace vantelm::test {
namespace {

std::string FileText(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(DocumentationTest, TheManualAndTheCompletionListEveryCommand) {
    const std::string manual = FileText(PACKAGING_DIR "/man/vantelm.1");
    const std::string completion = FileText(PACKAGING_DIR "/completion/vantelm");
    const size_t commandsAt = completion.find("local commands=\"");
    ASSERT_NE(commandsAt, std::string::npos);
    const std::string completed =
        " " + completion.substr(commandsAt + 16, completion.find('"', commandsAt + 16) - commandsAt - 16) + " ";
    // The case that finds the command word: "list | show | ... )".
    const size_t caseAt = completion.find("list | ");
    ASSERT_NE(caseAt, std::string::npos);
    const std::string cased = "| " + completion.substr(caseAt, completion.find(')', caseAt) - caseAt) + " |";
    for (const cli::Command& command : cli::CommandTable()) {
        EXPECT_NE(manual.find("\n.B vantelm " + command.name + "\n"), std::string::npos)
            << command.name << ": synopsis";
        EXPECT_NE(manual.find("\n.TP\n.B " + command.name + "\n"), std::string::npos) << command.name << ": commands";
        EXPECT_NE(completed.find(" " + command.name + " "), std::string::npos) << command.name << ": completion";
        EXPECT_NE(cased.find("| " + command.name + " |"), std::string::npos) << command.name << ": completion's case";
    }
}

}  // namespace
}  // namespace vantelm::test
