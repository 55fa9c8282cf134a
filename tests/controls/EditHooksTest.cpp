/*
 * Drives the edit controls with synthetic events and checks what their hooks see and change. A key
 * event meets OnWndProc, which can swallow it or pass it on; the character it stands for goes
 * through OnKeyPress, which can replace or drop it before the edit acts on it. OnCreateParams runs
 * once, when the widget is first polished, and its changes are written back to the widget. No
 * window is shown, so the tests send events or ask for polishing themselves.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTest>

#include <vector>

#include <gtest/gtest.h>

#include "controls/KtEdit.h"
#include "controls/KtSpinEdit.h"

namespace vantelm {
namespace {

TEST(EditHooks, HandledDecidesWhetherTheEditSeesTheEvent) {
    struct Case {
        const char* name;
        bool callNext;
        bool setHandled;
        const char* text;
    };
    // Passing the message on and marking it handled are independent. The edit gets the key once
    // for a call of next and once more if handled stays false, so doing both types the letter
    // twice.
    const Case cases[] = {
        {"swallowed", false, true, ""},
        {"passed on by the hook", true, true, "a"},
        {"left to the edit", false, false, "a"},
        {"passed on and left to the edit: twice", true, false, "aa"},
    };
    for (const Case& c : cases) {
        TKtEdit edit;
        int keyPresses = 0;
        edit.OnWndProc = [&](QObject& sender, TKtMessage& message, bool& handled, const TKtNextWndProc& next) {
            EXPECT_EQ(&sender, &edit);
            // A key click also brings a release, and other events may pass through the hook, so
            // just the press is counted and intercepted.
            if (message.Event.type() != QEvent::KeyPress) return;
            ++keyPresses;
            if (c.callNext) next(message);
            handled = c.setHandled;
        };
        QTest::keyClick(&edit, Qt::Key_A);
        EXPECT_EQ(keyPresses, 1) << c.name;
        EXPECT_EQ(edit.text(), QString(c.text)) << c.name;
    }
}

TEST(EditHooks, CtrlASelectsAllAfterOnKeyPress) {
    TKtEdit edit;
    edit.setText("C:\\Games\\data.lod");
    edit.setCursorPosition(0);
    QChar seen;
    edit.OnKeyPress = [&](TKtEdit&, QChar& key) { seen = key; };
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A arrives as the control character 1, and the hook sees it although it types nothing.
    EXPECT_EQ(seen, QChar(1));
    EXPECT_EQ(edit.selectedText(), edit.text());

    // Clears the first selection, so that one found at the end could only come from the second key
    // press. Turning the character into 0 has to stop the select-all too.
    edit.deselect();
    edit.OnKeyPress = [](TKtEdit&, QChar& key) {
        if (key == QChar(1)) key = QChar(0);
    };
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(edit.hasSelectedText());
}

TEST(EditHooks, OnKeyPressChangesOrDropsTheCharacter) {
    TKtEdit edit;
    edit.OnKeyPress = [](TKtEdit&, QChar& key) {
        if (key == QChar('a')) key = QChar('b');
        if (key == QChar('x')) key = QChar(0);
        if (key == QChar('z')) key = QChar(8);
    };
    QTest::keyClicks(&edit, "axcaz");
    // Traced: a becomes b, x is dropped, c stays, the second a becomes b, and the backspace made
    // from z removes that b again.
    EXPECT_EQ(edit.text(), "bc");          // 'z' became a backspace
    QTest::keyClick(&edit, Qt::Key_Left);  // keys without a character pass untouched
    EXPECT_EQ(edit.cursorPosition(), 1);
}

TEST(EditHooks, BothEditsSeeTheCharactersWindowsSends) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int seen;  // -1: no character
    };
    const Case cases[] = {
        {"digit", Qt::Key_7, Qt::NoModifier, "7", '7'},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "", 1},
        {"Enter without a text", Qt::Key_Return, Qt::NoModifier, "", 13},
        {"Backspace without a text", Qt::Key_Backspace, Qt::NoModifier, "", 8},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", 9},
        {"Delete with the DEL of X11", Qt::Key_Delete, Qt::NoModifier, "\x7f", -1},
        {"arrow", Qt::Key_Left, Qt::NoModifier, "", -1},
    };
    for (const Case& c : cases) {
        std::vector<int> seen;
        TKtEdit edit;
        edit.OnKeyPress = [&](TKtEdit&, QChar& key) { seen.push_back(key.unicode()); };
        TKtSpinEdit spinEdit;
        spinEdit.OnKeyPress = [&](TKtSpinEdit&, QChar& key) { seen.push_back(key.unicode()); };
        for (QWidget* widget : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&spinEdit)}) {
            // Built by hand because the text that comes with a key differs between platforms.
            // Enter and Backspace must give 13 and 8 even with an empty text, while Delete must
            // give no character even when its text is DEL.
            QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
            QCoreApplication::sendEvent(widget, &press);
        }
        // Both edits append to the same list, so an expected character appears twice.
        const std::vector<int> expected = c.seen < 0 ? std::vector<int>() : std::vector<int>(2, c.seen);
        EXPECT_EQ(seen, expected) << c.name;
    }
}

TEST(EditHooks, OnCreateParamsAdjustsTheWidgetBeforeItIsShown) {
    TKtEdit edit;
    edit.setText("first");
    edit.setGeometry(5, 6, 70, 21);
    int calls = 0;
    edit.OnCreateParams = [&](TKtCreateParams& params) {
        ++calls;
        EXPECT_EQ(params.Caption, "first");
        EXPECT_EQ(params.WinClassName, "TKtEdit");
        EXPECT_EQ(params.Width, 70);
        params.Caption = "second";
        params.Style |= ES_READONLY;
        params.X = 10;
        params.Height = 30;
    };
    // Setting the text and geometry has not called the hook yet, so there was still time to
    // install it.
    EXPECT_EQ(calls, 0);
    edit.ensurePolished();
    // Polishing an already polished widget does nothing, so the hook is not called again.
    edit.ensurePolished();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(edit.text(), "second");
    EXPECT_TRUE(edit.isReadOnly());
    // X and Height come from the hook; Y and Width were left alone and keep the values from
    // setGeometry.
    EXPECT_EQ(edit.geometry(), QRect(10, 6, 70, 30));
}

TEST(EditHooks, CreatedInADisabledWindowTheEditComesBackWithIt) {
    QWidget window;
    window.setEnabled(false);
    auto* edit = new TKtEdit(&window);
    auto* disabled = new TKtEdit(&window);
    disabled->setEnabled(false);
    bool styleDisabled = false;
    // Qt reports a child of a disabled window as disabled even if nobody disabled the child. The
    // style has to show the edit's own state: written back as WS_DISABLED, the inherited one would
    // become the edit's own and outlast the window's.
    edit->OnCreateParams = [&](TKtCreateParams& params) { styleDisabled = (params.Style & WS_DISABLED) != 0; };
    window.ensurePolished();
    edit->ensurePolished();
    disabled->ensurePolished();
    EXPECT_FALSE(styleDisabled);
    window.setEnabled(true);
    EXPECT_TRUE(edit->isEnabled());
    // This one was disabled by its own call, so enabling the window must not enable it.
    EXPECT_FALSE(disabled->isEnabled());
}

TEST(EditHooks, MouseAndResizeNotifications) {
    TKtEdit edit;
    QStringList seen;
    edit.Events.OnMouseEnter = [&](QObject& sender) { seen << (&sender == &edit ? "enter" : "?"); };
    edit.Events.OnMouseLeave = [&](QObject&) { seen << "leave"; };
    edit.Events.OnResize = [&](QObject&) { seen << "resize"; };
    for (const QEvent::Type type : {QEvent::Enter, QEvent::Leave}) {
        QEvent crossing(type);
        QCoreApplication::sendEvent(&edit, &crossing);
    }
    // The new size comes first, then the old one. Sending the event notifies the edit without
    // changing its geometry.
    QResizeEvent resize(QSize(50, 20), QSize(40, 20));
    QCoreApplication::sendEvent(&edit, &resize);
    EXPECT_EQ(seen, QStringList({"enter", "leave", "resize"}));
}

}  // namespace
}  // namespace vantelm
