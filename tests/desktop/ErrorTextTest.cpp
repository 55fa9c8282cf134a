/*
 * Checks the helpers the window programs share for errors, command lines and the folder picture.
 * An exception becomes a main text, closed by the full stop rule of WithFullStop, and optional
 * details with the file and advice. Command line arguments become absolute paths for the edits.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <new>

#include <QDir>

#include "archive/kinds/ExplainedFailure.h"
#include "desktop/CommandLinePaths.h"
#include "desktop/ErrorBox.h"
#include "desktop/FolderGlyph.h"
#include "platform/Exceptions.h"

namespace vantelm {
namespace {

// The rule compares only the last character with '.', so a line break also counts as sorting
// before it, an accented letter sorts after it, and an empty message stays empty.
TEST(ErrorText, FullStopUnlessTheLastCharacterSortsAtOrBeforeIt) {
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"Stream read error", "Stream read error."},
        {"Done.", "Done."},
        {"Failed!", "Failed!"},   // '!' sorts before '.'
        {"(list)", "(list)"},     // so does ')'
        {"name-", "name-"},       // and '-'
        {"folder/", "folder/."},  // '/' sorts after it
        {"line\r\n", "line\r\n"},
        {QString::fromUtf8("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9.")},
    };
    for (const auto& [message, shown] : cases) EXPECT_EQ(WithFullStop(message), shown) << message.toStdString();
}

TEST(ErrorText, TakesTheMessageOfWhateverWasRaised) {
    EXPECT_EQ(ErrorText(std::make_exception_ptr(EReadError())), "Stream read error.");
    // The stop goes after the last line only; the line break inside the message is kept.
    EXPECT_EQ(ErrorText(std::make_exception_ptr(EOSError("System Error.  Code: 2.\r\nNo such file", 2))),
              "System Error.  Code: 2.\r\nNo such file.");
    EXPECT_EQ(ErrorText(std::make_exception_ptr(std::bad_alloc())), "std::bad_alloc.");
    // A thrown int carries no message, so a fixed text takes its place.
    EXPECT_EQ(ErrorText(std::make_exception_ptr(42)), "Unknown error.");
}

TEST(ErrorText, AnExplainedFailureKeepsItsMessageAndAddsTheFileAndTheWaysOut) {
    const auto explained = std::make_exception_ptr(EExplainedFailure(
        "/mods/picture.bmp", "Stream read error", {"not a LOD archive: its table would be larger than the file"}));
    EXPECT_EQ(ErrorText(explained), "Stream read error.") << "the box's text stays the library's";
    EXPECT_EQ(ErrorDetails(explained),
              "File: /mods/picture.bmp\nNot a LOD archive: its table would be larger than the file.");
    // Without a path there is no "File:" line. The advice gets a capital letter, and its closing
    // bracket keeps the full stop away.
    EXPECT_EQ(ErrorDetails(std::make_exception_ptr(EExplainedFailure({}, "Busy", {"wait (a while)"}))),
              "Wait (a while)");
    EXPECT_EQ(ErrorDetails(std::make_exception_ptr(EReadError())), "") << "nothing to add to a plain failure";
}

TEST(CommandLinePaths, FillTheEditsAbsoluteAndOnlyAsManyAsTheProgramTakes) {
    const QStringList names{"ORIGINAL", "MODIFIED"};
    const QString here = QDir::currentPath();
    struct Case {
        QStringList arguments;  // after the program's name
        QStringList paths;
        bool help;
        QString error;    // its start
        QString warning;  // its start
    };
    // Relative names are resolved against the current folder and "..", too, is folded away. A
    // surplus third name is dropped with a warning, while an unknown option is an error that
    // leaves no paths at all.
    const Case cases[] = {
        {{}, {}, false, "", ""},
        {{"/a/original.lod"}, {"/a/original.lod"}, false, "", ""},
        {{"o.lod", "../m.lod"}, {here + "/o.lod", QDir::cleanPath(here + "/../m.lod")}, false, "", ""},
        {{"a.lod", "b.lod", "c.lod"},
         {here + "/a.lod", here + "/b.lod"},
         false,
         "",
         "deltascan takes ORIGINAL and MODIFIED; c.lod"},
        {{"--help"}, {}, true, "", ""},
        {{"--", "-x.lod"}, {here + "/-x.lod"}, false, "", ""},
        {{"--verbose", "a.lod"}, {}, false, "unknown option --verbose", ""},
    };
    for (const Case& c : cases) {
        const TCommandLinePaths read = ReadCommandLinePaths(QStringList{"deltascan"} + c.arguments, "deltascan", names);
        EXPECT_EQ(read.Paths, c.paths) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(read.Help, c.help);
        // An empty expectation demands an empty text. A plain startsWith would accept any text
        // there, and an unexpected error or warning would go unnoticed.
        const auto starts = [](const QString& text, const QString& start) {
            return start.isEmpty() ? text.isEmpty() : text.startsWith(start);
        };
        EXPECT_TRUE(starts(read.Error, c.error)) << read.Error.toStdString();
        EXPECT_TRUE(starts(read.Warning, c.warning)) << read.Warning.toStdString();
        EXPECT_EQ(read.Usage, "Usage: deltascan [ORIGINAL [MODIFIED]]");
        EXPECT_FALSE(read.Version);
    }
    EXPECT_TRUE(ReadCommandLinePaths({"deltascan", "--version", "a.lod"}, "deltascan", names).Version);
    // After "--" the word is a file name and no longer an option.
    EXPECT_FALSE(ReadCommandLinePaths({"deltascan", "--", "--version"}, "deltascan", names).Version);
}

TEST(FolderGlyph, IsSixteenSquareWithTheMagentaLeftOut) {
    // Converted to a format with alpha, so that left-out pixels can be told from drawn ones.
    const QImage glyph = FolderGlyph().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(glyph.size(), QSize(16, 16));
    for (const QPoint corner : {QPoint(0, 0), QPoint(15, 15), QPoint(0, 15)}) EXPECT_EQ(qAlpha(glyph.pixel(corner)), 0);
    int yellow = 0, blue = 0, magenta = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb p = glyph.pixel(x, y);
            // Transparent pixels are skipped, since whatever colour they still carry is never
            // seen.
            if (qAlpha(p) == 0) continue;
            if (qRed(p) == 255 && qGreen(p) == 0 && qBlue(p) == 255) ++magenta;
            if (qRed(p) > 200 && qGreen(p) > 150 && qBlue(p) < 100) ++yellow;
            if (qBlue(p) > 120 && qRed(p) < 80) ++blue;
        }
    }
    EXPECT_EQ(magenta, 0);
    // The limits are loose on purpose of the count: they ask for a clearly yellow and partly blue
    // picture, not for exact pixels.
    EXPECT_GT(yellow, 40);
    EXPECT_GT(blue, 10);
}

}  // namespace
}  // namespace vantelm
