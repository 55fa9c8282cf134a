/*
 * Sends synthetic key, input method, wheel, clipboard and focus events to a spin edit and compares
 * the text, selection, beeps and handler calls that result. Most tests walk a table and build a
 * new edit for each row, so no row inherits text or handlers from the one before. A beep counter
 * created ahead of the edit counts the refusals of that row alone. The clipboard is the one state
 * shared across rows, so it is filled again before the commands that depend on it. Events mostly
 * go straight to the widget; only the two focus tests need a shown and active window.
 */
#include "controls/KtSpinEdit.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTranslator>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpinKit.h"
#include "controls/KtSpinEditButton.h"
#include "controls/KtSpinSpeedButton.h"

namespace vantelm {
namespace {

// One row of the typing table. The text is what remains after typing into an emptied edit, and
// beeps counts refused characters, one for each.
struct TypingCase {
    const char* name;
    int base;
    bool thousands;
    bool editorEnabled;
    QString typed;
    QString text;
    int beeps;
};

TEST(SpinEditInput, TypedCharactersAreFiltered) {
    // Base 0 is decimal but still lets hex letters and $ through, because typing checks single
    // characters and not the number as a whole. In base 10, "$a9" loses $ and a with one beep each
    // and leaves "9"; in base 2, "1021" loses the 2 and leaves "101".
    const std::vector<TypingCase> cases = {
        {"decimal takes hex digits and $", 0, false, true, "12ab$", "12ab$", 0},
        {"letters beyond hex", 0, false, true, "1x", "1", 1},
        {"no blanks", 0, false, true, "1 2", "12", 1},
        {"signs", 0, false, true, "+-", "+-", 0},
        {"separator only with thousands", 0, false, true, "1,2", "12", 1},
        {"separator with thousands", 0, true, true, "1,2", "1,2", 0},
        {"base 10 takes no $", 10, false, true, "$a9", "9", 2},
        {"base 2", 2, false, true, "1021", "101", 1},
        {"base 1 takes $", 1, false, true, "$ff", "$ff", 0},
        {"editor disabled", 0, false, false, "5", "", 1},
    };
    for (const auto& c : cases) {
        TBeepCounter beeps;
        TKtSpinEdit edit;
        edit.SetBase(c.base);
        // The separator is set in every row, also where thousands are off. The row that refuses
        // the comma thus shows that the thousands switch decides, not the mere presence of a
        // separator.
        edit.SetThousandsSeparator(',');
        edit.SetThousands(c.thousands);
        edit.SetEditorEnabled(c.editorEnabled);
        // A new edit shows "0", which would otherwise stay in the text and spoil the expected
        // strings.
        edit.setText("");
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.text) << c.name;
        EXPECT_EQ(beeps.Count, c.beeps) << c.name;
    }
}

TEST(SpinEditInput, InputMethodTextIsFilteredLikeTypedText) {
    struct Case {
        const char* name;
        bool editorEnabled;
        QString committed;
        int replacementStart;  // from the cursor, which stands after "2"
        int replacementLength;
        QString text;
        int beeps;
    };
    // Each refused character beeps by itself, so "99" with the editor disabled beeps twice, while
    // "9x1" keeps its good characters and beeps once: "2" becomes "291". The composed letter is
    // two UTF-8 bytes but one QChar, hence one beep. In the replacing row, start -1 and length 1
    // take away the "2" before the "5" goes in.
    const std::vector<Case> cases = {
        {"editor disabled", false, "99", 0, 0, "2", 2},
        {"letters", true, "xyz", 0, 0, "2", 3},
        {"digits", true, "99", 0, 0, "299", 0},
        {"refused in the middle", true, "9x1", 0, 0, "291", 1},
        {"composed letter", true, QString::fromUtf8("\xc3\xa9"), 0, 0, "2", 1},
        {"replacing the 2", true, "5", -1, 1, "5", 0},
        {"preedit only", true, "", 0, 0, "2", 0},
    };
    for (const auto& c : cases) {
        TBeepCounter beeps;
        TKtSpinEdit edit;
        edit.SetEditorEnabled(c.editorEnabled);
        edit.SetValue(2);
        // The replacement offsets count from the cursor, so it has to stand behind the "2" before
        // any event is sent.
        edit.end(false);
        // Every row first composes a "9" that is not committed. It must neither enter the text nor
        // beep, or all the expected values would be off.
        QInputMethodEvent composing("9", {});
        QCoreApplication::sendEvent(&edit, &composing);
        QInputMethodEvent commit;
        commit.setCommitString(c.committed, c.replacementStart, c.replacementLength);
        // The row without committed text sends no second event, so it checks the composing step
        // alone.
        if (!c.committed.isEmpty()) QCoreApplication::sendEvent(&edit, &commit);
        EXPECT_EQ(edit.text(), c.text) << c.name;
        EXPECT_EQ(beeps.Count, c.beeps) << c.name;
    }

    // Committed characters reach the key press handler as typed ones do.
    TKtSpinEdit edit;
    edit.SetValue(2);
    edit.end(false);
    // The handler runs before the filter: x would be refused, but as a 3 it is accepted. The
    // committed "x4" therefore turns "2" into "234".
    edit.OnKeyPress = [](TKtSpinEdit&, QChar& key) {
        if (key == QChar('x')) key = QChar('3');
    };
    QInputMethodEvent commit;
    commit.setCommitString("x4");
    QCoreApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.text(), "234");
}

TEST(SpinEditInput, BackspaceOnlyWhileTheEditorIsEnabled) {
    // With the editor disabled, Backspace counts as a refused character: the text stays "12" and
    // one beep sounds.
    for (bool enabled : {true, false}) {
        TBeepCounter beeps;
        TKtSpinEdit edit;
        edit.SetEditorEnabled(enabled);
        edit.SetValue(12);
        edit.end(false);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        EXPECT_EQ(edit.text(), enabled ? "1" : "12");
        EXPECT_EQ(beeps.Count, enabled ? 0 : 1);
        // Delete gives no character on Windows: never refused.
        edit.home(false);
        QTest::keyClick(&edit, Qt::Key_Delete);
        // The count is still the one Backspace left, so Delete added no beep in either state.
        EXPECT_EQ(beeps.Count, enabled ? 0 : 1);
    }
}

TEST(SpinEditInput, ArrowKeysStepWithoutButtonEvents) {
    TKtSpinEdit edit;
    edit.SetValue(5);
    // Clicks and changes go into one list, so the comparison at the end checks their order and
    // also fails on any click event an arrow key might cause.
    std::vector<std::string> events;
    edit.OnUpClick = [&](TKtSpinEdit&) { events.push_back("up click"); };
    edit.OnDownClick = [&](TKtSpinEdit&) { events.push_back("down click"); };
    edit.OnChanged = [&](TKtSpinEdit& sender) { events.push_back("changed " + std::to_string(sender.CurrentValue())); };

    // Press and release are sent apart, because the pressed look exists only between the two.
    QTest::keyPress(&edit, Qt::Key_Up);
    EXPECT_TRUE(edit.Button().UpPressed());
    EXPECT_TRUE(edit.Button().UpButton().PressedLook());
    QTest::keyRelease(&edit, Qt::Key_Up);
    EXPECT_FALSE(edit.Button().UpPressed());
    // Two presses without a release stand for a key held down. Each one steps, so with the Up
    // before them the value runs 5, 6, 5, 4.
    QTest::keyPress(&edit, Qt::Key_Down);
    QTest::keyPress(&edit, Qt::Key_Down);
    EXPECT_TRUE(edit.Button().DownPressed());
    EXPECT_FALSE(edit.Button().UpPressed());
    QTest::keyRelease(&edit, Qt::Key_Down);
    EXPECT_FALSE(edit.Button().DownPressed());
    EXPECT_EQ(edit.text(), "4");
    EXPECT_EQ(events, (std::vector<std::string>{"changed 6", "changed 5", "changed 4"}));
}

TEST(SpinEditInput, ReadOnlyArrowKeysBeepWithoutPressedLook) {
    TBeepCounter beeps;
    TKtSpinEdit edit;
    edit.setReadOnly(true);
    // The key is left down on purpose: after a release, the check for the pressed look would pass
    // even if the look had been set.
    QTest::keyPress(&edit, Qt::Key_Up);
    EXPECT_FALSE(edit.Button().UpPressed());
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.text(), "0");
    // One beep for each press; the release within the click adds none.
    EXPECT_EQ(beeps.Count, 2);
}

TEST(SpinEditInput, WheelStepsLikeTheArrowKeys) {
    struct Case {
        const char* name;
        bool readOnly;
        bool overButton;
        std::vector<int> turns;  // 120 is one step of a common wheel
        QString text;            // from 5
        int changes;
        int beeps;
    };
    // Turns are summed until they reach 120, and the rest is kept with its sign. Five turns of -50
    // make -250: two steps down from 5 to 3, with -10 left over. The turns 60, -60, 60 end at 60
    // and step nowhere. A turn of 240 moves two steps but reports a single change, while -250 in
    // parts reports two, as each step completes in a different event.
    const std::vector<Case> cases = {
        {"one step up", false, false, {120}, "6", 1, 0},
        {"one step down", false, false, {-120}, "4", 1, 0},
        {"two steps at once", false, false, {240}, "7", 1, 0},
        {"parts adding up to a step", false, false, {40, 40, 40}, "6", 1, 0},
        {"parts short of a step", false, false, {60, 50}, "5", 0, 0},
        {"parts cancelling", false, false, {60, -60, 60}, "5", 0, 0},
        {"parts past a step keep the rest", false, false, {-50, -50, -50, -50, -50}, "3", 2, 0},
        {"over the button", false, true, {120}, "6", 1, 0},
        {"read-only", true, false, {120, -120}, "5", 0, 2},
    };
    for (const auto& c : cases) {
        TBeepCounter beeps;
        TKtSpinEdit edit;
        edit.setReadOnly(c.readOnly);
        edit.SetValue(5);
        int changes = 0;
        edit.OnChanged = [&](TKtSpinEdit&) { ++changes; };
        // ADD_FAILURE marks the test as failed without ending it, so the remaining checks of the
        // row still run. The down handler is a copy of this one.
        edit.OnUpClick = [&](TKtSpinEdit&) { ADD_FAILURE() << "a button event from the wheel"; };
        edit.OnDownClick = edit.OnUpClick;
        // Over the button, the event goes to the child widget and has to find its way to the edit.
        // The cast gives both branches the common type QWidget.
        QWidget& target = c.overButton ? static_cast<QWidget&>(edit.Button().UpButton()) : edit;
        for (int turn : c.turns) {
            // The pixel delta stays empty and only the vertical angle delta carries the turn.
            QWheelEvent wheel(QPointF(2, 2), target.mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, turn), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // As from the mouse, as QTest sends its events: Qt passes such an
            // event on to the parent.
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            // QCoreApplication::sendEvent would clear the spontaneous flag just set, so notify is
            // called directly.
            QCoreApplication::instance()->notify(&target, &wheel);
        }
        EXPECT_EQ(edit.text(), c.text) << c.name;
        EXPECT_EQ(changes, c.changes) << c.name;
        EXPECT_EQ(beeps.Count, c.beeps) << c.name;
        // A wheel step has no release that could end a pressed look, so none may be left behind.
        EXPECT_FALSE(edit.Button().UpPressed() || edit.Button().DownPressed()) << c.name;
    }
}

TEST(SpinEditInput, EnterCommitsAndSelectsAll) {
    struct Case {
        QString typed;
        QString shown;
        int changes;
    };
    // The last value is 5; MinValue 1.
    const std::vector<Case> cases = {{"12abc", "5", 0}, {"", "1", 1}, {"0040", "40", 1}, {"5", "5", 0}};
    for (const auto& c : cases) {
        TKtSpinEdit edit;
        edit.SetMinValue(1);
        edit.SetValue(5);
        int changes = 0;
        edit.OnChanged = [&](TKtSpinEdit&) { ++changes; };
        edit.setText(c.typed);
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.text(), c.shown) << c.typed.toStdString();
        // The selection equals the whole shown text, so it is made after the text has been
        // rewritten.
        EXPECT_EQ(edit.selectedText(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(changes, c.changes) << c.typed.toStdString();
    }
}

TEST(SpinEditInput, CtrlASelectsAll) {
    TBeepCounter beeps;
    TKtSpinEdit edit;
    edit.SetValue(1234);
    edit.SetEditorEnabled(false);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit.selectedText(), "1234");
    // Ctrl+A changes nothing in the text, so a disabled editor lets it through without a beep.
    EXPECT_EQ(beeps.Count, 0);
}

TEST(SpinEditInput, KeyPressHandlerSeesAndChangesTheKey) {
    struct Case {
        const char* name;
        Qt::Key key;
        QChar replacement;  // what the handler makes of the key; 0xFFFF leaves it
        QString text;
        int beeps;
    };
    // Marks rows whose handler leaves the key alone. QChar(0) cannot serve here, since it is the
    // value by which a handler consumes a key.
    const QChar Keep(0xFFFF);
    // What the handler leaves in the key is what gets filtered: a 7 turned into x is refused with
    // a beep, an x turned into 3 is typed. Zero drops the key silently, and character 1 acts as
    // Ctrl+A. Enter is different: the handler receives a 13, but writing a 5 over it types nothing
    // and the commit still runs.
    const std::vector<Case> cases = {
        {"unchanged", Qt::Key_7, Keep, "127", 0},
        {"changed to another digit", Qt::Key_7, QChar('9'), "129", 0},
        {"refused letter made a digit", Qt::Key_X, QChar('3'), "123", 0},
        {"digit made a refused letter", Qt::Key_7, QChar('x'), "12", 1},
        {"consumed refused letter", Qt::Key_X, QChar(0), "12", 0},
        {"made Ctrl+A", Qt::Key_7, QChar(1), "12", 0},
        {"Enter's copy goes nowhere", Qt::Key_Return, QChar('5'), "12", 0},
    };
    for (const auto& c : cases) {
        TBeepCounter beeps;
        TKtSpinEdit edit;
        edit.SetValue(12);
        edit.end(false);
        std::vector<QChar> seen;
        edit.OnKeyPress = [&](TKtSpinEdit&, QChar& key) {
            seen.push_back(key);
            if (c.replacement != Keep) key = c.replacement;
        };
        QTest::keyClick(&edit, c.key);
        EXPECT_EQ(edit.text(), c.text) << c.name;
        EXPECT_EQ(beeps.Count, c.beeps) << c.name;
        // The handler runs once per key click. This has to be an ASSERT, because front() on an
        // empty vector is undefined.
        ASSERT_EQ(seen.size(), 1u) << c.name;
        if (c.key == Qt::Key_Return) {
            EXPECT_EQ(seen.front(), QChar(13)) << c.name;
            EXPECT_EQ(edit.selectedText(), "12") << c.name;
        }
        if (c.replacement == QChar(1)) {
            EXPECT_EQ(edit.selectedText(), "12") << c.name;
        }
    }
}

// Both handlers run after the edit has dealt with the arrow key: the key down handler already
// finds the value 6 and the button pressed, the key up handler finds it released again.
TEST(SpinEditInput, KeyDownAndUpHandlersFollowTheArrowHandling) {
    TKtSpinEdit edit;
    edit.SetValue(5);
    std::vector<std::string> events;
    // QTest presses and releases the Shift key itself as well.
    edit.OnKeyDown = [&](TKtSpinEdit& sender, int key, Qt::KeyboardModifiers modifiers) {
        if (key == Qt::Key_Shift) return;
        events.push_back("down " + std::to_string(key == Qt::Key_Up) + " value " + std::to_string(sender.GetValue()) +
                         " pressed " + std::to_string(sender.Button().UpPressed()) + " shift " +
                         std::to_string(modifiers.testFlag(Qt::ShiftModifier)));
    };
    edit.OnKeyUp = [&](TKtSpinEdit& sender, int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Shift) return;
        events.push_back("up " + std::to_string(key == Qt::Key_Up) + " pressed " +
                         std::to_string(sender.Button().UpPressed()));
    };
    QTest::keyPress(&edit, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyRelease(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_A);
    const std::vector<std::string> expected = {"down 1 value 6 pressed 1 shift 1", "up 1 pressed 0",
                                               "down 0 value 6 pressed 0 shift 0", "up 0 pressed 0"};
    EXPECT_EQ(events, expected);
}

// Every way Qt offers a paste or a cut: keys and the context menu.
enum class TWay { CtrlKey, ShiftKey, Menu };

// Issues one command in the given way. Every command name other than "paste" is taken as a cut.
// Nothing is returned: a refused command shows only in the text and the clipboard, which the
// caller checks.
void RunCommand(TKtSpinEdit& edit, const char* command, TWay way) {
    const bool paste = std::string(command) == "paste";
    switch (way) {
        case TWay::CtrlKey: QTest::keyClick(&edit, paste ? Qt::Key_V : Qt::Key_X, Qt::ControlModifier); break;
        case TWay::ShiftKey: QTest::keyClick(&edit, paste ? Qt::Key_Insert : Qt::Key_Delete, Qt::ShiftModifier); break;
        case TWay::Menu: {
            // The caller of CreateContextMenu owns the menu here, so it is deleted when the case
            // ends, after the action has run.
            std::unique_ptr<QMenu> menu(edit.CreateContextMenu());
            // Compared as a prefix, because Qt may append the shortcut to an action's text. The
            // names are Qt's untranslated ones, so this works only while no translator is
            // installed.
            const QString name = paste ? "&Paste" : "Cu&t";
            for (QAction* action : menu->actions())
                if (action->text().startsWith(name) && action->isEnabled()) action->trigger();
            break;
        }
    }
}

// One state of the edit and what it permits: whether a paste enters the text and whether a cut
// takes the selection out.
struct ClipboardCase {
    bool editorEnabled;
    bool readOnly;
    bool pasted;
    bool cutRemoves;
};

TEST(SpinEditInput, PasteAndCutFollowTheEditorRules) {
    const std::vector<ClipboardCase> cases = {
        {true, false, true, true},
        {false, false, false, false},
        {true, true, false, false},
    };
    QClipboard& clipboard = *QGuiApplication::clipboard();
    for (const auto& c : cases) {
        for (TWay way : {TWay::CtrlKey, TWay::ShiftKey, TWay::Menu}) {
            const auto where = ::testing::Message() << "editor " << c.editorEnabled << " read-only " << c.readOnly
                                                    << " way " << static_cast<int>(way);
            TKtSpinEdit edit;
            edit.SetEditorEnabled(c.editorEnabled);
            edit.setReadOnly(c.readOnly);
            edit.SetValue(12);
            edit.end(false);
            // The cursor stands at the end of "12", so an accepted paste gives "1242".
            clipboard.setText("42");
            RunCommand(edit, "paste", way);
            EXPECT_EQ(edit.text(), c.pasted ? "1242" : "12") << where;

            // Setting the value by program works in a read-only or disabled edit too, and removes
            // what the paste left behind.
            edit.SetValue(345);
            edit.selectAll();
            // A marker in place of the "42": if it is still there after the cut, nothing was
            // copied.
            clipboard.setText("none");
            RunCommand(edit, "cut", way);
            // A refused cut still copies the selection: only the menu of a
            // read-only edit offers no cut at all.
            const bool copied = !(way == TWay::Menu && c.readOnly);
            EXPECT_EQ(clipboard.text(), copied ? "345" : "none") << where;
            EXPECT_EQ(edit.text(), c.cutRemoves ? "" : "345") << where;
        }
    }
}

// Qt's own texts of the edit menu in German, for as long as it lives.
class TGermanEditMenu : public QTranslator {
public:
    // Installing from the constructor works because the overrides of this class are already in
    // force in its own constructor body.
    TGermanEditMenu() { QCoreApplication::installTranslator(this); }
    ~TGermanEditMenu() override { QCoreApplication::removeTranslator(this); }

    // A QTranslator that has loaded no file reports itself empty, and Qt then treats its
    // installation as failed.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        // A null string means no translation, so Qt goes on to other translators or the source
        // text. Texts outside QLineEdit thus stay as they are.
        if (QLatin1String(context) != QLatin1String("QLineEdit")) return {};
        const QLatin1String text(source);
        if (text == QLatin1String("Cu&t")) return "&Ausschneiden";
        if (text == QLatin1String("&Copy")) return "&Kopieren";
        if (text == QLatin1String("&Paste")) return QString::fromUtf8("Einf\xc3\xbc&gen");
        return {};
    }
};

TEST(SpinEditInput, ContextMenuFollowsTheEditorRulesInAnyLanguage) {
    // Has to exist before the menus are created, since the actions get their texts at that moment.
    const TGermanEditMenu german;
    QClipboard& clipboard = *QGuiApplication::clipboard();
    for (bool editorEnabled : {true, false}) {
        TKtSpinEdit edit;
        edit.SetEditorEnabled(editorEnabled);
        edit.SetValue(345);
        edit.selectAll();
        clipboard.setText("none");
        std::unique_ptr<QMenu> menu(edit.CreateContextMenu());
        // The actions are looked up by object name, which stays the same in every language, unlike
        // their texts.
        auto* cut = menu->findChild<QAction*>("edit-cut");
        auto* paste = menu->findChild<QAction*>("edit-paste");
        ASSERT_TRUE(cut && paste) << "editor " << editorEnabled;
        // Proves that the translation is in effect; otherwise the test would pass without trying
        // another language.
        EXPECT_TRUE(cut->text().startsWith("&Ausschneiden"));
        EXPECT_EQ(paste->isEnabled(), editorEnabled);

        // With the editor disabled, the cut can still be triggered: it copies "345" but leaves the
        // text in place.
        cut->trigger();
        EXPECT_EQ(clipboard.text(), "345") << "editor " << editorEnabled;
        EXPECT_EQ(edit.text(), editorEnabled ? "" : "345");
        // Enabled by force, the action still runs the edit's own paste.
        clipboard.setText("12");
        // QAction::trigger does nothing on a disabled action, so without this line the edit's own
        // refusal would never be reached.
        paste->setEnabled(true);
        paste->trigger();
        EXPECT_EQ(edit.text(), editorEnabled ? "12" : "345") << "editor " << editorEnabled;
    }
}

TEST(SpinEditInput, EnteringSelectsAllAndLeavingCommits) {
    QWidget window;
    // The window is the parent of both widgets and deletes them at the end of the test.
    auto* edit = new TKtSpinEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    // Focus events arrive only in an active window, so nothing below would mean anything without
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->SetValue(5);
    int changes = 0;
    edit->OnChanged = [&](TKtSpinEdit&) { ++changes; };

    // Focus is moved away first, since setFocus on a widget that already has it sends no event.
    // Deselecting then makes sure that the selection checked below comes from entering.
    other->setFocus(Qt::TabFocusReason);
    edit->deselect();
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->selectedText(), "5");

    QTest::keyPress(edit, Qt::Key_Up);
    EXPECT_TRUE(edit->Button().UpPressed());
    // The Up key is still down and has stepped 5 to 6. Leaving with unreadable text restores that
    // 6 and fires no second change.
    edit->setText("12abc");
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(edit->Button().UpPressed()) << "the pressed look goes with the focus";
    EXPECT_EQ(edit->text(), "6");
    EXPECT_EQ(changes, 1);

    edit->setFocus(Qt::TabFocusReason);
    // A readable new value is committed on leaving, which is the second change.
    edit->setText("40");
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(edit->CurrentValue(), 40);
}

TEST(SpinEditInput, AutoSelectDecidesForEveryWayIn) {
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* label = new QLabel("&Value", &window);
    auto* edit = new TKtSpinEdit(&window);
    auto* after = new QLineEdit(&window);
    // As the label's buddy, the edit receives the focus when Alt+V is pressed.
    label->setBuddy(edit);
    label->move(0, 30);
    edit->move(0, 60);
    after->move(0, 90);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    enum class TWayIn { Tab, Backtab, Shortcut };
    for (bool autoSelect : {true, false}) {
        for (TWayIn way : {TWayIn::Tab, TWayIn::Backtab, TWayIn::Shortcut}) {
            const auto where = ::testing::Message() << "AutoSelect " << autoSelect << " way " << static_cast<int>(way);
            // Widgets are tabbed through in their order of creation, so Tab has to start before
            // the edit and Backtab after it.
            QLineEdit* from = way == TWayIn::Backtab ? after : before;
            from->setFocus(Qt::OtherFocusReason);
            edit->AutoSelect = autoSelect;
            edit->SetValue(1234);
            // Placing the cursor clears any selection left from the last round and gives a
            // position to recognise if entering does not select.
            edit->setCursorPosition(2);
            switch (way) {
                case TWayIn::Tab: QTest::keyClick(from, Qt::Key_Tab); break;
                case TWayIn::Backtab: QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier); break;
                case TWayIn::Shortcut: QTest::keyClick(from, Qt::Key_V, Qt::AltModifier); break;
            }
            ASSERT_TRUE(edit->hasFocus()) << where;
            EXPECT_EQ(edit->selectedText(), autoSelect ? QString("1234") : QString()) << where;
            // Without AutoSelect, entering must leave the cursor alone too, not just the
            // selection.
            if (!autoSelect) {
                EXPECT_EQ(edit->cursorPosition(), 2) << where;
            }
        }
    }
}

}  // namespace
}  // namespace vantelm
