// The browser by keyboard: the Tab chain, the context menu the Menu key
// opens, the Help menu, and the dialogs' keys.
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "browser/EntryPreview.h"
#include "controls/KtSpinEdit.h"
#include "display/ImageView.h"
#include "display/ZoomBox.h"
#include "tests/browser/BrowserKit.h"

namespace vantelm::test {
namespace {

// Drives the window and its dialogs with key presses, sent events and triggered actions, and
// checks where the focus goes, which menu entries appear and which answers come back. Focus tests
// must call ShowActive before they press keys, because the application has a focus widget only
// while one of its windows is active. For a dialog or popup that blocks its caller, WhenModalOpens
// must be called first: it queues the reply that the blocking call will later run. The last test
// uses the real question dialogs without a browser window.
class KeyboardTest : public BrowserTest {
protected:
    std::string WriteBitmaps() {
        const std::string path = dir / "bitmaps.lod";
        WriteFileBytes(path, NewLod("QVVI", "bitmaps",
                                    {{"pic", BitmapRecord("pic", {1, 0}, 10)}, {"readme", Bytes{'h', 'i', '\n'}}}));
        return path;
    }
    void ShowActive() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QStringList MenuTexts(QMenu& menu) {
        QStringList texts;
        // Separators carry no text of interest, so leaving them out keeps the expected lists to
        // the entries a user can choose.
        for (QAction* action : menu.actions())
            if (!action->isSeparator()) texts << action->text();
        return texts;
    }
};

// Answers the modal window that opens next by running answer on it.
void WhenModalOpens(std::function<void(QWidget&)> answer) {
    // A zero timer fires on the next turn of an event loop, which is the loop the dialog itself
    // starts. The reply is moved into the lambda because this function has returned by then;
    // whatever the reply captures by reference must still be alive.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        // An open menu is a popup and not a modal widget, so it is found only by this second
        // lookup.
        if (modal == nullptr) modal = QApplication::activePopupWidget();
        ASSERT_NE(modal, nullptr);
        answer(*modal);
    });
}

TEST_F(KeyboardTest, TabGoesFromTheListThroughThePreviewToTheFilterAndThePaletteNumberStaysAtZeroOrMore) {
    Open(WriteBitmaps());
    ShowActive();
    // Column -1 asks for no sorting, which puts the rows in archive order and makes row 0 the
    // image.
    window->Table().sortByColumn(-1, Qt::AscendingOrder);
    SelectRows({0});  // the image: its zoom box and view take the focus in turn
    window->FocusList();
    QStringList chain;
    // The chain has four stops, so six presses go once round and two further, which shows that it
    // wraps from the list back to the zoom box.
    for (int press = 0; press < 6; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        chain << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(chain, (QStringList{"ZoomBox", "ImageView", "FilterEdit", "EntryList", "ZoomBox", "ImageView"}));
    // Down in the filter goes to the list it filters.
    window->FocusFilter();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), &window->Table());

    auto& palette = *window->findChild<TKtSpinEdit*>("PaletteEdit");
    Trigger("PaletteAction");
    EXPECT_EQ(QApplication::focusWidget(), &palette) << "Ctrl+P reaches it";
    // Starts at the lower limit, where one step down would otherwise give -1.
    palette.SetValue(0);
    QTest::keyClick(&palette, Qt::Key_Down);
    EXPECT_EQ(palette.GetValue(), 0) << "no palette has a negative number";
    window->close();
}

TEST_F(KeyboardTest, TheMenuKeyOpensTheListsContextMenuWithTheActionsThatApply) {
    Open(WriteBitmaps());
    ShowActive();
    SelectRows({1});
    // Builds the menu without showing it, so its entries can be read with no event loop waiting
    // for a choice.
    std::unique_ptr<QMenu> menu = window->MakeContextMenu();
    EXPECT_EQ(MenuTexts(*menu),
              (QStringList{"&Extract...", "&Delete...", "Extract &All...", "A&dd Files...", "Select &All", "&Reload"}));
    window->Table().clearSelection();
    // The temporary menu lives until the end of this full expression, long enough for its texts to
    // be copied out.
    EXPECT_EQ(MenuTexts(*window->MakeContextMenu()),
              (QStringList{"Extract &All...", "A&dd Files...", "Select &All", "&Reload"}))
        << "nothing selected: nothing to extract or delete";

    // The Menu key opens it at the current row; Escape closes it.
    SelectRows({1});
    window->FocusList();
    QStringList shown;
    WhenModalOpens([&shown, this](QWidget& popup) {
        if (auto* opened = qobject_cast<QMenu*>(&popup)) shown = MenuTexts(*opened);
        // Without Escape the menu would stay open, and the sendEvent below would not return.
        QTest::keyClick(&popup, Qt::Key_Escape);
    });
    // What the desktop's platform sends for the Menu key (offscreen has no keyboard of its own).
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
    QApplication::sendEvent(&window->Table(), &menuKey);
    // value(1) gives an empty string when the list is too short, so a menu that did not open fails
    // here without an out-of-range access.
    EXPECT_EQ(shown.value(1), "&Delete...");
    EXPECT_TRUE(errors.empty());
    window->close();
}

TEST_F(KeyboardTest, HelpShowsTheVersionAndLicenceAndOpensTheManual) {
    Open();
    // The version belongs to the whole application, so it is cleared again below to keep it from
    // reaching other tests.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    Trigger("AboutAction");
    ASSERT_EQ(questions.Informed.size(), 1);
    EXPECT_TRUE(questions.Informed[0].startsWith("vantelm-browser 1.2.3\n")) << questions.Informed[0].toStdString();
    EXPECT_TRUE(questions.Informed[0].contains("GPL-3.0-or-later"));
    QCoreApplication::setApplicationVersion(QString());

    Trigger("ManualAction");
    ASSERT_EQ(opener.Urls.size(), 1);
    EXPECT_EQ(opener.Urls[0].toString(), "man:vantelm-browser(1)");
    // The opener now declines the address, and the window has to name the command to type in its
    // status text instead.
    opener.Handles = false;
    Trigger("ManualAction");
    EXPECT_TRUE(window->StatusText().contains("man vantelm-browser")) << window->StatusText().toStdString();
    EXPECT_EQ(window->findChild<QAction*>("ManualAction")->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(KeyboardTest, ThePreviewsZoomBoxIsDescribedByItsZoom) {
    Open(WriteBitmaps());
    window->Table().sortByColumn(-1, Qt::AscendingOrder);
    SelectRows({0});
    TZoomBox* zoom = window->Preview().Zoom();
    ASSERT_NE(zoom, nullptr);
    Trigger("ZoomOutAction");
    // Sets a known zoom, so the expected text does not depend on the zoom the preview opened with.
    Trigger("ActualSizeAction");
    QAccessibleInterface* said = QAccessible::queryAccessibleInterface(zoom);
    EXPECT_EQ(said->text(QAccessible::Description), "Zoom 1x");
    Trigger("ZoomInAction");
    // The same accessible interface is asked again, so its description must follow the zoom from
    // 1x to 2x and not keep what it said first.
    EXPECT_EQ(said->text(QAccessible::Description), "Zoom 2x");
}

TEST(BrowserQuestionsTest, TheExtractDialogsFolderLabelIsABuddyAndExistingFilesAskWhatToDo) {
    TQtBrowserQuestions questions(nullptr);
    TExtractChoice choice;
    choice.Folder = QStringLiteral("/somewhere");
    QLabel* folderLabel = nullptr;
    WhenModalOpens([&folderLabel](QWidget& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->text() == "&Folder") folderLabel = label;
        ASSERT_NE(folderLabel, nullptr);
        // The label's mnemonic moves the focus to its buddy, so the buddy has to be the edit that
        // holds the folder.
        EXPECT_NE(qobject_cast<QLineEdit*>(folderLabel->buddy()), nullptr);
        EXPECT_EQ(folderLabel->buddy()->property("text").toString(), "/somewhere");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(questions.ChooseExtract(choice));
    // Shows that the reply ran and found the label. The pointer is only compared with null, since
    // its dialog has closed by now.
    EXPECT_NE(folderLabel, nullptr);

    // Pairs the object name of each button with the answer that clicking it must give.
    const struct {
        const char* button;
        TReplaceAnswer answer;
    } presses[] = {{"Replace", TReplaceAnswer::Replace},
                   {"Skip", TReplaceAnswer::Skip},
                   {"ReplaceAll", TReplaceAnswer::ReplaceAll},
                   {"SkipAll", TReplaceAnswer::SkipAll}};
    for (const auto& press : presses) {
        QString text;
        // Capturing by reference works because AskReplace returns only after the box has closed,
        // while text and press are still in scope.
        WhenModalOpens([&](QWidget& box) {
            text = static_cast<QMessageBox&>(box).text();
            box.findChild<QPushButton*>(press.button)->click();
        });
        EXPECT_EQ(questions.AskReplace(QStringLiteral("/out/a.bmp")), press.answer) << press.button;
        EXPECT_TRUE(text.startsWith("/out/a.bmp exists.")) << text.toStdString();
    }
    // Closing the box by key presses none of the four buttons, and must count as Cancel, not as a
    // skip or a replace.
    WhenModalOpens([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(questions.AskReplace(QStringLiteral("/out/a.bmp")), TReplaceAnswer::Cancel);
}

}  // namespace
}  // namespace vantelm::test
