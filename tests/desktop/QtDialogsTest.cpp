// The desktop's own dialogs behind the interfaces, answered from a zero-delay
// timer: Qt's widget dialogs here, as no platform theme offers its own.
#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "desktop/ArchiveOpenDialog.h"
#include "desktop/ErrorBox.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/TempDir.h"

namespace vantelm {
namespace {

// Runs answer on the modal widget once the dialog is up.
template <class Dialog, class F>
void WhenShown(F answer) {
    // The timer fires once an event loop runs, which is the one inside the modal dialog. WhenShown
    // therefore has to come before the blocking call. The answer is captured by value because
    // WhenShown has returned by then.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

TEST(QtFileDialogs, SaveDialogAsAskedAndAFilterPickedByTheUserMapsBackToItsIndex) {
    test::TempDir dir;
    TFileDialog dialog;
    MakeArchiveSaveDialog(dialog);
    // Index 2 is the second entry, "Lod Archives". The dialog must open on it without counting as
    // a type change, as typeChanges ends at 1.
    dialog.FilterIndex = 2;
    dialog.InitialDir = QString::fromStdString(dir.Path());
    int typeChanges = 0;
    // The handler reads FilterIndex, so that must already hold the new choice when the handler
    // runs. The DefaultExt set here must also reach the open dialog, where the suffix is checked
    // right after the change.
    dialog.OnTypeChange = [&] {
        ++typeChanges;
        dialog.DefaultExt = DefaultExtForFilter(dialog.FilterIndex);
    };
    WhenShown<QFileDialog>([&](QFileDialog& box) {
        EXPECT_EQ(box.windowTitle(), "Save As");
        EXPECT_EQ(box.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(box.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_TRUE(box.testOption(QFileDialog::HideNameFilterDetails));
        // Qt's suffix has no leading dot, while DefaultExt is ".lod".
        EXPECT_EQ(box.defaultSuffix(), "lod");
        auto* combo = box.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentText(), "Lod Archives (*.lod)");
        // Changing the index from code does not emit textActivated, which Qt keeps for choices by
        // the user, so the signal is emitted by hand.
        combo->setCurrentIndex(4);
        emit combo->textActivated(combo->currentText());  // as a click on "Savegames" would
        EXPECT_EQ(box.defaultSuffix(), "kyr");
        // The name has no extension, so the new suffix completes it to "save.kyr".
        box.selectFile(QString::fromStdString(dir / "new/save"));
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // cast still reaches the file dialog's version.
        static_cast<QDialog&>(box).accept();  // QFileDialog's own, which checks the name
    });
    ASSERT_TRUE(TQtFileDialogs().Execute(dialog));
    EXPECT_EQ(typeChanges, 1);
    EXPECT_EQ(dialog.FilterIndex, 5);
    EXPECT_EQ(dialog.FileName, QString::fromStdString(dir / "new/save.kyr")) << "a folder that does not exist yet";
}

TEST(QtFileDialogs, CancelledOpenDialogKeepsTheFileName) {
    TFileDialog dialog;
    MakeArchiveOpenDialog(dialog);
    // A name set beforehand shows whether cancelling overwrites it.
    dialog.FileName = QStringLiteral("typed.lod");
    WhenShown<QFileDialog>([](QFileDialog& box) {
        EXPECT_EQ(box.windowTitle(), "Open");
        EXPECT_EQ(box.fileMode(), QFileDialog::ExistingFile);
        box.reject();
    });
    EXPECT_FALSE(TQtFileDialogs().Execute(dialog));
    EXPECT_EQ(dialog.FileName, "typed.lod");
}

// The names the dialog's file list shows, in its order, once they are the
// expected ones (the folder is read, filtered and sorted in the background),
// or after two seconds.
QStringList ListedNames(QFileDialog& box, const QStringList& expected) {
    auto* view = box.findChild<QListView*>("listView");
    QAbstractItemModel* model = box.proxyModel();
    QStringList names;
    for (int wait = 0; wait < 200 && names != expected; ++wait) {
        QTest::qWait(10);
        names.clear();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
            names << model->index(row, 0, view->rootIndex()).data().toString();
    }
    return names;
}

TEST(QtFileDialogs, AllSupportedFilesAlsoFindsArchivesByTheirFirstBytesAndAllFilesFindsEveryFile) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "slot1.sav", {'L', 'O', 'D', 0, 1, 2});  // a savegame of an extension no row lists
    test::WriteFileBytes(dir / "notes.txt", {'L', 'O', 'D'});
    test::WriteFileBytes(dir / "a.lod", {1});
    test::WriteFileBytes(dir / "b.SND", {1});
    std::filesystem::create_directory(dir / "sub");
    TFileDialog dialog;
    MakeArchiveOpenDialog(dialog);
    dialog.InitialDir = QString::fromStdString(dir.Path());
    WhenShown<QFileDialog>([&](QFileDialog& box) {
        const QStringList supported{"sub", "a.lod", "b.SND", "slot1.sav"};  // folders first, as always
        EXPECT_EQ(ListedNames(box, supported), supported);
        auto* combo = box.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->itemText(0), "All supported files (*.lod;*.snd;*.vid;*.qv6;*.qv7;*.kyr)");
        EXPECT_EQ(combo->itemText(5), "All files (*)");
        // as a click on "All files" would: the dialog filters by the index, and tells the text
        combo->setCurrentIndex(5);
        emit combo->activated(5);
        emit combo->textActivated(combo->currentText());
        const QStringList all{"sub", "a.lod", "b.SND", "notes.txt", "slot1.sav"};
        EXPECT_EQ(ListedNames(box, all), all);
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        emit combo->textActivated(combo->currentText());
        const QStringList lod{"sub", "a.lod"};
        EXPECT_EQ(ListedNames(box, lod), lod);
        box.reject();
    });
    EXPECT_FALSE(TQtFileDialogs().Execute(dialog));
    EXPECT_EQ(dialog.FilterIndex, 2);
}

TEST(QtFileDialogs, SeveralFilesComeBackInTheirOrder) {
    test::TempDir dir;
    // ExistingFiles mode accepts names of files that exist, so both are created first.
    for (const char* name : {"one.bmp", "two"}) test::WriteFileBytes(dir / name, test::Bytes{1});
    TFileDialog dialog;
    dialog.Title = "Choose Files";
    // "two" has no dot and is still to be offered, which relies on "*.*" becoming "*".
    dialog.Filter = "All Files|*.*";
    dialog.MultiSelect = true;
    dialog.InitialDir = QString::fromStdString(dir.Path());
    WhenShown<QFileDialog>([](QFileDialog& box) {
        EXPECT_EQ(box.windowTitle(), "Choose Files");
        EXPECT_EQ(box.fileMode(), QFileDialog::ExistingFiles);
        // Two names typed into the file name field, as a user would.
        box.findChild<QLineEdit*>("fileNameEdit")->setText("\"two\" \"one.bmp\"");
        static_cast<QDialog&>(box).accept();
    });
    ASSERT_TRUE(TQtFileDialogs().Execute(dialog));
    // The order is the one typed, "two" first, and not the alphabetical one.
    EXPECT_EQ(dialog.FileNames,
              (QStringList{QString::fromStdString(dir / "two"), QString::fromStdString(dir / "one.bmp")}));
    // FileName repeats the first of the chosen files, for callers that want one.
    EXPECT_EQ(dialog.FileName, dialog.FileNames.value(0));
}

TEST(MessageErrorBox, CaptionedVantelmWithTheCriticalIconAndOneOkButton) {
    WhenShown<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Vantelm");
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box.text(), "Stream read error.");
        box.accept();
    });
    // ShowError blocks until the box is closed, so the checks above have run when it returns.
    TMessageErrorBox().ShowError(QStringLiteral("Stream read error."));
}

}  // namespace
}  // namespace vantelm
