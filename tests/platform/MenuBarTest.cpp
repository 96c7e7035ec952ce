/*
 * Checks MenuBar, one menu model shared by every window it is attached to. Items are declared by
 * name with an auto-enable flag and a shortcut text. Refresh, opening a menu and pressing a
 * shortcut all work out the enabled states from MenuHandlers bound to the focus widget, the active
 * window and the application object. Carry runs the first handler found from the focus outwards,
 * and a focused text widget's standard editing comes after its own handlers and before the
 * window's. The fixture builds the bar in its constructor, and SetUp must make the window active
 * before each test.
 */
#include "platform/widgets/MenuBar.h"
#include "platform/SystemServices.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Kind = MenuItem::Kind;

// A bar with one menu: a plain item with and one without auto-enable, the six edit items,
// a separator and the quit item; a shown, active window with a line edit; and an application
// object.
class MenuBarTest : public ::testing::Test
{
protected:
    // The menu's ten items in order are Auto, Manual, the six edit items, Line and Quit, and the
    // window-menu test relies on that order.
    MenuBarTest()
    {
        bar.AppendMenu("Menu", "Menu");
        bar.AppendItem("Menu", Kind::Plain, "Auto", "Auto", true, "Cmd+W");
        bar.AppendItem("Menu", Kind::Plain, "Manual", "Manual", false, "Cmd+Shift+N");
        for (const char* name :
             {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}) {
            // The edit items have no auto-enable and no shortcut, so their states come from
            // standard editing of the focused widget.
            bar.AppendItem("Menu", Kind::Plain, name, name, false, "");
        }
        bar.AppendItem("Menu", Kind::Separator, "Line", "-", true, "");
        bar.AppendItem("Menu", Kind::Quit, "Quit", "Quit", true, "Cmd+Q");
        bar.setApplication(&application);
        bar.Attach(&window);
        field = new QLineEdit(&window);
        window.setCentralWidget(field);
    }

    // The enabled states depend on the active window and the focus, so the test stops if the
    // window never becomes active. Clearing the clipboard keeps EditPaste disabled at the start.
    void SetUp() override
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QGuiApplication::clipboard()->clear();
    }

    // States are worked out only on Refresh, so reading isEnabled without it could show an old
    // state.
    bool enabled(const char* name)
    {
        bar.Refresh();
        return bar.Child(name)->isEnabled();
    }

    // Binds a handler for `name` on `owner` that notes the owner's label in `ran`.
    void bind(QObject* owner, const QString& name, const QString& label)
    {
        // Of returns the owner's handler set, creating it if needed. The handler returns true to
        // say it carried the item out.
        MenuHandlers::Of(owner).AddMenuHandler(name, [this, label] {
            ran << label;
            return true;
        });
    }

    MenuBar bar;
    QObject application;
    QMainWindow window;
    QLineEdit* field;
    QStringList ran;
};

// "Cmd" becomes the Ctrl key and "?" becomes Key_Question. Child gives the bar's QAction by name,
// or null for an unknown name.
TEST_F(MenuBarTest, ShortcutTextsNameTheCtrlKey)
{
    const struct
    {
        const char* text;
        QKeySequence expected;
    } cases[] = {
        {"Cmd+N", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"Cmd+Shift+N", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
        {"Cmd+?", QKeySequence(Qt::CTRL | Qt::Key_Question)},
        {"", QKeySequence()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MenuItem::keySequenceFor(c.text), c.expected);
    }
    EXPECT_EQ(bar.Child("Manual")->KeyboardShortcut(), "Cmd+Shift+N");
    EXPECT_EQ(bar.Child("Manual")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    EXPECT_TRUE(bar.Child("Line")->isSeparator());
    EXPECT_EQ(bar.Child("Line")->Caption(), "-");
    EXPECT_EQ(bar.Child("Nothing"), nullptr);
}

// Both windows must show the very same QAction objects, so a state change shows in every window at
// once.
TEST_F(MenuBarTest, WindowShowsTheMenusWithTheSharedItems)
{
    QMainWindow other;
    bar.Attach(&other);
    for (QMainWindow* w : {&window, &other}) {
        const QList<QAction*> menus = w->menuBar()->actions();
        ASSERT_EQ(menus.size(), 1);
        EXPECT_EQ(menus[0]->text(), "Menu");
        const QList<QAction*> items = menus[0]->menu()->actions();
        ASSERT_EQ(items.size(), 10);
        EXPECT_EQ(items[0], bar.Child("Auto"));
        EXPECT_EQ(items[9], bar.Child("Quit"));
    }
}

// An auto-enabled item is on whenever the focus widget, the active window or the application has a
// handler of its name. Quit is on with none. Deleting the handler set that Of returned removes its
// bindings.
TEST_F(MenuBarTest, AutoEnableFollowsTheBindingsOfFocusWindowAndApplication)
{
    EXPECT_FALSE(enabled("Auto"));
    EXPECT_TRUE(enabled("Quit")); // needs no handler
    for (QObject* owner : {static_cast<QObject*>(field), static_cast<QObject*>(&window),
                           static_cast<QObject*>(&application)}) {
        SCOPED_TRACE(owner->metaObject()->className());
        auto* handlers = &MenuHandlers::Of(owner);
        bind(owner, "Auto", "x");
        EXPECT_TRUE(enabled("Auto"));
        delete handlers;
        EXPECT_FALSE(enabled("Auto"));
    }
    // Without the flag a binding is not enough; an enabling handler decides.
    bind(&window, "Manual", "window");
    EXPECT_FALSE(enabled("Manual"));
    // The enabler is called with item names, and a name the bar does not have is ignored.
    MenuHandlers::Of(&window).EnableMenuItems = [](const MenuEnabler& enable) {
        enable("Manual", true);
        enable("NoSuchItem", true);
    };
    EXPECT_TRUE(enabled("Manual"));
    // A window that is not in front counts for nothing.
    QMainWindow other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // With another window in front, this window's bindings and enabler no longer count.
    EXPECT_FALSE(enabled("Manual"));
}

// The field and the window set Manual off before the application sets it on, and the result is on.
TEST_F(MenuBarTest, EnablingHandlersRunFromTheFocusOutwards)
{
    QStringList order;
    const auto note = [&order](const QString& who) {
        return [&order, who](const MenuEnabler& enable) {
            order << who;
            enable("Manual", who == "application");
        };
    };
    MenuHandlers::Of(field).EnableMenuItems = note("field");
    MenuHandlers::Of(&window).EnableMenuItems = note("window");
    MenuHandlers::Of(&application).EnableMenuItems = note("application");
    EXPECT_TRUE(enabled("Manual"));
    EXPECT_EQ(order, QStringList({"field", "window", "application"}));
}

// The first handler found runs and no later one does. Carry returns whether anything ran. Standard
// editing records nothing in ran, so its only sign is the field's text being selected.
TEST_F(MenuBarTest, FirstHandlerFoundCarriesTheItemOut)
{
    const struct
    {
        const char* name;
        bool onField, onWindow, onApplication;
        const char* expected; // the owner that runs, or "" for none
    } cases[] = {
        {"Auto", true, true, true, "field"},
        {"Auto", false, true, true, "window"},
        {"Auto", false, false, true, "application"},
        {"Auto", false, false, false, ""},
        // The field's own handler comes before its standard editing...
        {"EditSelectAll", true, true, false, "field"},
        // ...which comes before the window's.
        {"EditSelectAll", false, true, true, "editing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2%3%4")
                         .arg(c.name)
                         .arg(c.onField)
                         .arg(c.onWindow)
                         .arg(c.onApplication)
                         .toStdString());
        ran.clear();
        field->setText("abc");
        field->deselect();
        // Find gives an existing handler set or null, and deleting null does nothing, so every row
        // starts with no bindings.
        delete MenuHandlers::Find(field);
        delete MenuHandlers::Find(&window);
        delete MenuHandlers::Find(&application);
        if (c.onField) {
            bind(field, c.name, "field");
        }
        if (c.onWindow) {
            bind(&window, c.name, "window");
        }
        if (c.onApplication) {
            bind(&application, c.name, "application");
        }
        const bool carried = bar.Carry(c.name);
        const bool edited = field->selectedText() == "abc";
        const QString who = edited ? QStringLiteral("editing") : ran.value(0);
        EXPECT_EQ(who, QString(c.expected));
        EXPECT_EQ(carried, !who.isEmpty());
        EXPECT_LE(ran.size(), 1);
    }
}

TEST_F(MenuBarTest, QuitItemAsksThePlatformToQuit)
{
    int quits = 0;
    ScopedSeam<Quit::Service> quit([&quits](int code) {
        EXPECT_EQ(code, 0);
        ++quits;
    });
    // Carry and triggering the action each call the quit service once, so it is called twice.
    EXPECT_TRUE(bar.Carry("Quit"));
    bar.Child("Quit")->trigger();
    EXPECT_EQ(quits, 2);
}

// The shortcut works out the enabled states again before acting, so a binding made after the last
// Refresh takes effect. Once unbound, the item is found disabled and is skipped.
TEST_F(MenuBarTest, ShortcutWorksOutTheEnabledStatesFirst)
{
    // The item was last worked out disabled; binding it since then is seen by the shortcut.
    bar.Refresh();
    ASSERT_FALSE(bar.Child("Auto")->isEnabled());
    bind(&window, "Auto", "window");
    QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(ran, QStringList({"window"}));

    // Unbound again: the shortcut finds the item disabled and does nothing.
    delete MenuHandlers::Find(&window);
    ran.clear();
    QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(MenuBarTest, OpeningAMenuWorksOutTheEnabledStates)
{
    bar.Refresh();
    bind(&window, "Auto", "window");
    QMenu* menu = window.menuBar()->actions().at(0)->menu();
    // Emitting aboutToShow directly acts as opening the menu, which must refresh the items.
    emit menu->aboutToShow();
    EXPECT_TRUE(bar.Child("Auto")->isEnabled());
}

// The enabled edit items for a line edit in each state, and what carrying them out does.
TEST_F(MenuBarTest, StandardEditingOfALineEdit)
{
    const QStringList edits = {"EditUndo",  "EditCut",   "EditCopy",
                               "EditPaste", "EditClear", "EditSelectAll"};
    const auto enabledEdits = [&] {
        QStringList on;
        for (const QString& name : edits) {
            if (enabled(name.toLatin1().constData())) {
                on << name;
            }
        }
        return on;
    };
    // Each state starts from an empty, editable, unmodified field with normal echo and an empty
    // clipboard. Paste needs clipboard text and undo needs typing. Read-only drops cut and clear,
    // and password mode drops cut and copy.
    const struct
    {
        const char* state;
        std::function<void()> make;
        QStringList expected;
    } cases[] = {
        {"empty", [] {}, {}},
        {"clipboard text", [] { QGuiApplication::clipboard()->setText("x"); }, {"EditPaste"}},
        {"typed", [this] { QTest::keyClicks(field, "ab"); }, {"EditUndo", "EditSelectAll"}},
        {"selected",
         [this] {
             field->setText("ab");
             field->selectAll();
         },
         {"EditCut", "EditCopy", "EditClear", "EditSelectAll"}},
        {"read-only, selected",
         [this] {
             field->setText("ab");
             field->selectAll();
             field->setReadOnly(true);
         },
         {"EditCopy", "EditSelectAll"}},
        {"password, selected",
         [this] {
             field->setText("ab");
             field->selectAll();
             field->setEchoMode(QLineEdit::Password);
         },
         {"EditClear", "EditSelectAll"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        QGuiApplication::clipboard()->clear();
        field->setReadOnly(false);
        field->setEchoMode(QLineEdit::Normal);
        field->clear();
        field->setModified(false);
        c.make();
        EXPECT_EQ(enabledEdits(), c.expected);
    }

    // Each step depends on the one before: select all, copy, clear the selection, paste it back,
    // cut everything, then undo the cut.
    field->setReadOnly(false);
    field->setEchoMode(QLineEdit::Normal);
    field->setText("hello");
    EXPECT_TRUE(bar.Carry("EditSelectAll"));
    EXPECT_EQ(field->selectedText(), "hello");
    EXPECT_TRUE(bar.Carry("EditCopy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello");
    EXPECT_TRUE(bar.Carry("EditClear"));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(bar.Carry("EditPaste"));
    EXPECT_EQ(field->text(), "hello");
    field->selectAll();
    EXPECT_TRUE(bar.Carry("EditCut"));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(bar.Carry("EditUndo"));
    EXPECT_EQ(field->text(), "hello");
}

// A plain text area gets the same standard editing: copy waits for a selection, and clear with all
// selected empties the document. A focused button has no text to edit, so the edit items stay off
// and Carry returns false.
TEST_F(MenuBarTest, StandardEditingOfATextAreaAndOfNoText)
{
    auto* area = new QPlainTextEdit(&window);
    window.setCentralWidget(area);
    area->show();
    area->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), area);
    area->setPlainText("one\ntwo");
    EXPECT_TRUE(enabled("EditSelectAll"));
    EXPECT_FALSE(enabled("EditCopy"));
    EXPECT_TRUE(bar.Carry("EditSelectAll"));
    EXPECT_TRUE(enabled("EditCopy"));
    EXPECT_TRUE(bar.Carry("EditClear"));
    EXPECT_TRUE(area->document()->isEmpty());

    // A focused widget that holds no text gets no editing.
    auto* button = new QPushButton("Button", &window);
    button->show();
    button->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), button);
    EXPECT_FALSE(enabled("EditSelectAll"));
    EXPECT_FALSE(bar.Carry("EditSelectAll"));
}

} // namespace
