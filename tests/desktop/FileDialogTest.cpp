/*
 * Checks the way from a filter text, made of descriptions and patterns joined by "|", to Qt name
 * filters and back to a 1-based index. That index then picks the default extension for an archive
 * dialog. One test sends the filters through a real QFileDialog, since its combo box and selected
 * filter are what the index has to be recovered from. The last test checks the open and save
 * setups, which share one archive filter text.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>

#include "archive/kinds/ArchiveKinds.h"
#include "desktop/ArchiveOpenDialog.h"
#include "desktop/NameFilters.h"

namespace vantelm {
namespace {

const QString kArchives = QString::fromStdString(ArchiveFilter());

TEST(NameFilters, DescriptionThenPatternsInBracketsSeparatedBySpaces) {
    EXPECT_EQ(
        QtNameFilters(kArchives),
        (QStringList{"All supported files (*.lod;*.snd;*.vid;*.qv6;*.qv7;*.kyr) (*.lod *.snd *.vid *.qv6 *.qv7 *.kyr)",
                     "Lod Archives (*.lod) (*.lod)", "Sound Archives (*.snd) (*.snd)", "Video Archives (*.vid) (*.vid)",
                     "Savegames (*.qv6;*.qv7;*.kyr) (*.qv6 *.qv7 *.kyr)"}));
    // A text is cut at "|" into pairs. The space after ";" is dropped, a last description with no
    // patterns ("Orphan") gives no filter, and an empty text gives an empty list.
    const std::pair<QString, QStringList> cases[] = {
        {"All Files|*.*", {"All Files (*)"}},  // "*.*" would hide names without a dot
        {"Maps|*.blv; *.odm", {"Maps (*.blv *.odm)"}},
        {"Text|*.txt|Orphan", {"Text (*.txt)"}},
        {"", {}},
    };
    for (const auto& [text, filters] : cases) EXPECT_EQ(QtNameFilters(text), filters) << text.toStdString();
}

TEST(NameFilters, IndexFromTheQtFilterOrTheShownDescription) {
    const QStringList filters = QtNameFilters(kArchives);
    EXPECT_EQ(FilterIndexOf(kArchives, filters[0]), 1);
    EXPECT_EQ(FilterIndexOf(kArchives, filters[4]), 5);
    EXPECT_EQ(FilterIndexOf(kArchives, "Sound Archives (*.snd)"), 3);
    EXPECT_EQ(FilterIndexOf(kArchives, "Savegames (*.qv6;*.qv7;*.kyr)"), 5);
    // Indexes start at 1, so 0 means no match: neither bare patterns nor a description without its
    // brackets is enough.
    EXPECT_EQ(FilterIndexOf(kArchives, "*.snd"), 0);
    EXPECT_EQ(FilterIndexOf(kArchives, "Sound Archives"), 0);
}

// What Qt's own dialog makes of them: the combo shows the descriptions as
// written, and each filter matches by its patterns.
TEST(NameFilters, QtsOwnDialogShowsTheDescriptionsAndMatchesThePatterns) {
    QFileDialog dialog;
    // A native dialog would have no combo box widget for findChild to return.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(QtNameFilters(kArchives));
    const auto* combo = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(combo, nullptr);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    EXPECT_EQ(shown,
              (QStringList{"All supported files (*.lod;*.snd;*.vid;*.qv6;*.qv7;*.kyr)", "Lod Archives (*.lod)",
                           "Sound Archives (*.snd)", "Video Archives (*.vid)", "Savegames (*.qv6;*.qv7;*.kyr)"}));
    dialog.selectNameFilter(QtNameFilters(kArchives)[4]);
    EXPECT_EQ(FilterIndexOf(kArchives, dialog.selectedNameFilter()), 5);
}

TEST(ArchiveDialogs, DefaultExtensionFollowsTheFilter) {
    // Index 5 covers three extensions and settles on .kyr; 0, 1 and 6 name no single kind and fall
    // back to .lod.
    const std::pair<int, QString> cases[] = {{0, ".lod"}, {1, ".lod"}, {2, ".lod"}, {3, ".snd"},
                                             {4, ".vid"}, {5, ".kyr"}, {6, ".lod"}};
    for (const auto& [index, extension] : cases) EXPECT_EQ(DefaultExtForFilter(index), extension) << index;

    TFileDialog open, save;
    MakeArchiveOpenDialog(open);
    MakeArchiveSaveDialog(save);
    EXPECT_EQ(open.Title, "Open");
    EXPECT_EQ(save.Title, "Save As");
    EXPECT_EQ(save.Kind, TFileDialog::TKind::Save);
    for (const TFileDialog* dialog : {&open, &save}) EXPECT_EQ(dialog->DefaultExt, ".lod");
    // an archive under any name can be opened; one is saved under an extension that chooses its kind
    EXPECT_EQ(open.Filter, kArchives + "|All files (*)|*");
    EXPECT_EQ(save.Filter, kArchives);
    EXPECT_EQ(FilterPatterns(open.Filter, 1), (QStringList{"*.lod", "*.snd", "*.vid", "*.qv6", "*.qv7", "*.kyr"}));
    // Row 6 is the "All files" pair that only the open dialog appends, and 7 lies past the last
    // pair.
    EXPECT_EQ(FilterPatterns(open.Filter, 6), QStringList{"*"});
    EXPECT_EQ(FilterPatterns(open.Filter, 7), QStringList{});
    EXPECT_FALSE(save.FirstFilterAlso);
}

}  // namespace
}  // namespace vantelm
