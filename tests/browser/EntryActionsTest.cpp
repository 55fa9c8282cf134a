// The browser's Rename, Properties and Test Archive, headless: the new
// name and the reports answered and read by the test.
#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/OpenByExtension.h"
#include "browser/EntryQuestions.h"
#include "tests/browser/BrowserKit.h"

namespace vantelm::test {
namespace {

// Plays the user at the entry dialogs and checks what renaming, the property report and the
// archive test do to the window and to the file on disk. The fixture writes a three-entry archive,
// opens it and hands the fake to the window; a test then sets Answer, selects rows, triggers an
// action by its object name and reads back the recorded prompts or reports. The question about
// replacing another file goes through the base fixture's questions object instead, whose Yes flag
// is set for each step.
class FakeEntryQuestions : public TEntryQuestions {
public:
    bool AskNewName(const QString& oldName, QString& name) override {
        Asked << oldName + QStringLiteral(" from ") + name;
        // An empty Answer plays Cancel: name is left as it came, though the prompt has already
        // been recorded in Asked.
        if (Answer.isEmpty()) return false;
        name = Answer;
        return true;
    }
    void ShowReport(const QString& title, const TReportLines& lines) override {
        Titles << title;
        Reports.push_back(lines);
    }
    // Searches only the newest report and takes the first line with that caption. At least one
    // report must have been shown, since back() needs a non-empty vector. A caption that is absent
    // gives "(none)", which lets a test assert that a line is missing.
    QString Value(const QString& caption) const {
        for (const auto& [what, value] : Reports.back())
            if (what == caption) return value;
        return QStringLiteral("(none)");
    }
    QString Answer;
    QStringList Asked, Titles;
    std::vector<TReportLines> Reports;
};

class EntryActionsTest : public BrowserTest {
protected:
    // pic (a bitmap), readme (data), bad (a bitmap whose pixels do not unpack).
    std::string WriteBitmaps() {
        const std::string path = dir / "bitmaps.lod";
        WriteFileBytes(path, NewLod("QVVI", "bitmaps",
                                    {{"pic", BitmapRecord("pic", {1, 0}, 10)},
                                     {"readme", Bytes{'h', 'i', '\n'}},
                                     {"bad", BitmapRecord("bad", {0, 0}, 0, 3)}}));
        return path;
    }
    void OpenWithQuestions(const std::string& path) {
        Open(path);
        window->SetEntryQuestions(entryQuestions);
    }
    // Looks the row up anew on each call, because a rename moves the entry to another row. The
    // name must be in the list in exactly this case, as indexOf gives -1 otherwise.
    void SelectName(const QString& name) { SelectRows({static_cast<int>(Names().indexOf(name))}); }
    FakeEntryQuestions entryQuestions;
};

TEST_F(EntryActionsTest, RenameGivesTheNameTheRecordCarriesTooAndAsksBeforeReplacing) {
    const std::string path = WriteBitmaps();
    OpenWithQuestions(path);
    SelectName("pic");
    entryQuestions.Answer = "Sky";
    Trigger("RenameAction");
    // The dialog is offered the current name as its starting text, so both halves of the recorded
    // prompt read pic.
    EXPECT_EQ(entryQuestions.Asked, QStringList{"pic from pic"});
    // Where an add of the name would put it.
    EXPECT_EQ(Names(), (QStringList{"readme", "bad", "Sky"}));
    EXPECT_EQ(window->StatusText(), "Renamed pic to Sky");
    EXPECT_EQ(window->SelectedEntries().front().Name, "Sky");
    {
        // A bitmap of a new-style archive carries its name inside: it follows.
        const auto archive = OpenToRead(path, TKtVariant::Adder);
        TKtEntryReader reader(*archive);
        const std::vector<uint8_t> stored = reader.StoredHead(archive->Files().FindAllByName("Sky").front(), 4);
        // The explicit length of 4 keeps the closing zero in the comparison; without it the
        // literal would end after "Sky" and the terminator would go unchecked.
        EXPECT_EQ(std::string(stored.begin(), stored.end()), std::string("Sky\0", 4));
    }

    // A name another file holds: asked about, and a no keeps both.
    SelectName("readme");
    entryQuestions.Answer = "BAD";
    // BAD meets the existing bad although the case differs, so the rename has to ask first.
    questions.Yes = false;
    Trigger("RenameAction");
    ASSERT_EQ(questions.Questions.size(), 1);
    EXPECT_TRUE(questions.Questions.back().contains("Replace it?")) << questions.Questions.back().toStdString();
    EXPECT_EQ(Names(), (QStringList{"readme", "bad", "Sky"}));
    questions.Yes = true;
    // Answer is still BAD. With a yes, readme takes that name and the old bad goes, so three
    // entries become two.
    Trigger("RenameAction");
    EXPECT_EQ(Names().size(), 2);
    EXPECT_TRUE(Names().contains("BAD"));
    EXPECT_FALSE(Names().contains("readme"));
    EXPECT_TRUE(window->StatusText().endsWith("replaced the file of that name")) << window->StatusText().toStdString();
    EXPECT_TRUE(errors.empty());
}

TEST_F(EntryActionsTest, RenameRefusesWhatAnAddCouldNotStoreAndCancelKeepsTheName) {
    const std::string path = WriteBitmaps();
    OpenWithQuestions(path);
    SelectRows({1});
    // The whole file is kept for comparison, so a refused rename that rewrote even one byte would
    // show.
    const Bytes before = ReadFileBytes(path);
    entryQuestions.Answer.clear();  // Cancel
    Trigger("RenameAction");
    entryQuestions.Answer = QString(40, QLatin1Char('n'));  // wider than the name field
    Trigger("RenameAction");
    entryQuestions.Answer = "a/b";
    Trigger("RenameAction");
    EXPECT_EQ(ReadFileBytes(path), before);
    // Three attempts give two errors: the cancel is silent, while the 40-letter name and the one
    // with a slash each report one.
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(Names(), (QStringList{"pic", "readme", "bad"}));
    // Several rows: which to rename is not clear.
    SelectRows({0, 1});
    Trigger("RenameAction");
    EXPECT_EQ(window->StatusText(), "Select one file to rename");
}

TEST_F(EntryActionsTest, PropertiesTellWhatShowTells) {
    OpenWithQuestions(WriteBitmaps());
    SelectRows({0});
    Trigger("PropertiesAction");
    ASSERT_EQ(entryQuestions.Titles, QStringList{"Properties of pic"});
    EXPECT_EQ(entryQuestions.Value("index"), "0");
    EXPECT_EQ(entryQuestions.Value("record"), "bitmap");
    EXPECT_EQ(entryQuestions.Value("size"), "2x1");
    EXPECT_EQ(entryQuestions.Value("shared name"), "its own");
    EXPECT_EQ(entryQuestions.Value("packed"), "no");
    // Only the presence of the line is checked, as its value depends on how the archive is laid
    // out.
    EXPECT_NE(entryQuestions.Value("offset"), "(none)");
    SelectRows({1});
    Trigger("PropertiesAction");
    EXPECT_EQ(entryQuestions.Value("record"), "raw");
    EXPECT_EQ(entryQuestions.Value("stored size"), "3");
    // A raw entry has no dimensions, so its report carries no such line at all; its three bytes
    // appear under "stored size" instead.
    EXPECT_EQ(entryQuestions.Value("size"), "(none)");
}

TEST_F(EntryActionsTest, TestArchiveListsTheDamagedFiles) {
    OpenWithQuestions(WriteBitmaps());
    Trigger("TestAction");
    ASSERT_EQ(entryQuestions.Titles, QStringList{"Test of bitmaps.lod"});
    const TReportLines& lines = entryQuestions.Reports.back();
    // Three entries give two lines: one for the damaged entry and one for the total. Sound entries
    // are counted but not listed.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].first, "bad (index 2)");
    EXPECT_FALSE(lines[0].second.isEmpty());
    EXPECT_EQ(entryQuestions.Value("in all"), "3 files, 1 damaged");
    EXPECT_EQ(window->StatusText(), "3 files, 1 damaged");
    // Damage found by the test belongs in the report and does not count as an error of the action.
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace vantelm::test
