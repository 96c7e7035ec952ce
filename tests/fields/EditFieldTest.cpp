/*
 * Exercises the plain edit field. It covers TextChange with and without the UseTrueTextChange
 * filter, the focus signals, the context menu and its actions, and the handler hooks whose boolean
 * answer decides whether the field's own action runs. Tests act on plain(), using the fixture's
 * field and after widgets as places for the focus to go. choose passes a bare action the way a
 * menu would, and beeps counts each beep.
 */
#include "FieldTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QMenu>
#include <QSignalSpy>

namespace {

// A field alone in an active window.
class EditFieldTest : public FieldTest
{
protected:
    KXEditField* plain() { return before; }

    // Runs the context menu item of that text, as the menu would.
    bool choose(const char* itemText)
    {
        // The action serves only to carry its text. The "clear all" case shows that matching
        // ignores letter case.
        QAction item(QString::fromUtf8(itemText));
        return plain()->ContextualMenuAction(&item);
    }
};

} // namespace

// Each case uses a new field, so the remembered text starts empty. With the filter on, a change of
// letter case alone or a repeat of the same text reports nothing. With it off, every setText
// reports, even empty into empty.
TEST_F(EditFieldTest, TrueTextChangeReportsOnlyRealChanges)
{
    const struct
    {
        const char* what;
        bool filter;
        QStringList texts;
        int reports;
    } cases[] = {
        {"empty text into an empty field", true, {""}, 0},
        {"the same text twice", true, {"abc", "abc"}, 1},
        {"letter case alone", true, {"abc", "ABC"}, 1},
        {"a different text", true, {"abc", "abd"}, 2},
        {"back to empty", true, {"abc", ""}, 2},
        {"unfiltered case change", false, {"abc", "ABC"}, 2},
        {"unfiltered changes", false, {"abc", "", "abc"}, 3},
        {"unfiltered, the same text twice", false, {"abc", "abc"}, 2},
        {"unfiltered, empty text into an empty field", false, {""}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KXEditField f;
        f.UseTrueTextChange = c.filter;
        QSignalSpy spy(&f, &KXEditField::TextChange);
        for (const QString& text : c.texts) {
            f.setText(text);
        }
        EXPECT_EQ(spy.count(), c.reports);
    }
}

// The handler runs while "abc" is being reported and turns it into "xyz". "XYZ" differs from the
// remembered "xyz" only in case, so the filter stays quiet.
TEST_F(EditFieldTest, TrueTextChangeRemembersTheTextAfterTheReport)
{
    // A handler that rewrites the text: the remembered text is the one left after it, so
    // writing that text again reports nothing.
    plain()->UseTrueTextChange = true;
    int reports = 0;
    QObject::connect(plain(), &KXEditField::TextChange, [&] {
        ++reports;
        if (plain()->text() == "abc") {
            plain()->setText("xyz");
        }
    });
    plain()->setText("abc");
    EXPECT_EQ(plain()->text(), "xyz");
    const int afterRewrite = reports;
    plain()->setText("XYZ");
    EXPECT_EQ(reports, afterRewrite);
}

TEST_F(EditFieldTest, TypingRaisesTextChange)
{
    QSignalSpy spy(plain(), &KXEditField::TextChange);
    plain()->setFocus();
    QTest::keyClicks(plain(), "ab");
    // Each typed character is one change, so "ab" gives two reports.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(plain()->text(), "ab");
}

TEST_F(EditFieldTest, FocusFlagFollowsTheFocus)
{
    QSignalSpy gained(plain(), &KXEditField::GotFocus);
    QSignalSpy lost(plain(), &KXEditField::LostFocus);
    EXPECT_FALSE(plain()->hasFocus());

    plain()->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(plain()->hasFocus());
    EXPECT_EQ(gained.count(), 1);

    after->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(plain()->hasFocus());
    EXPECT_EQ(lost.count(), 1);
}

TEST_F(EditFieldTest, APopUpDoesNotTakeTheFocus)
{
    // A context menu takes the keyboard for a moment; the editing goes on.
    QSignalSpy lost(plain(), &KXEditField::LostFocus);
    plain()->setFocus(Qt::OtherFocusReason);
    // The event is sent straight to the field with the popup reason, which the field ignores, so
    // it keeps the focus and emits no LostFocus.
    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(plain(), &out);
    EXPECT_TRUE(plain()->hasFocus());
    EXPECT_EQ(lost.count(), 0);
}

TEST_F(EditFieldTest, ContextMenuOffersSixItems)
{
    QMenu menu;
    EXPECT_TRUE(plain()->ConstructContextualMenu(&menu, 5, 5));
    QStringList texts;
    for (QAction* a : menu.actions()) {
        // Separators are written as "-" so that the list compares against one string list, and
        // every item is expected to be enabled.
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        EXPECT_TRUE(a->isEnabled());
    }
    EXPECT_EQ(texts, QStringList({"Cut", "Copy", "Paste", "-", "Clear All", "Select All"}));
}

TEST_F(EditFieldTest, ContextMenuItemsActOnTheText)
{
    const struct
    {
        const char* item;
        int selStart, selLength;
        const char* text;
        const char* clipboard;
    } cases[] = {
        {"Cut", 2, 3, "he world", "llo"},
        {"Cut", 3, 0, "hello world", "clip"},
        {"Copy", 0, 5, "hello world", "hello"},
        {"Paste", 6, 5, "hello clip", "clip"},
        {"Paste", 0, 0, "cliphello world", "clip"},
        {"Clear All", 2, 3, "", "clip"},
        {"clear all", 0, 0, "", "clip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.selStart));
        QGuiApplication::clipboard()->setText("clip");
        plain()->setText("hello world");
        plain()->SelectRange(c.selStart, c.selLength);
        EXPECT_TRUE(choose(c.item));
        EXPECT_EQ(plain()->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.clipboard));
    }
    EXPECT_EQ(beeps, 0);
}

TEST_F(EditFieldTest, AnUnknownMenuItemBeepsAndCountsAsHandled)
{
    plain()->setText("hello");
    // An unknown item text and a null action each beep once and still return true, leaving the
    // text alone.
    EXPECT_TRUE(choose("Bold"));
    EXPECT_TRUE(plain()->ContextualMenuAction(nullptr));
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(plain()->text(), "hello");
}

// Each of the four routes reaches DoSelectAllHandler. With no handler, or with an answer of false,
// the field selects all five characters. An answer of true leaves the caret at 1 untouched. asked
// reaches 2 because only the false and true handlers are installed on each route.
TEST_F(EditFieldTest, EverySelectAllGoesThroughDoSelectAll)
{
    const struct
    {
        const char* what;
        std::function<void()> run;
    } routes[] = {
        {"direct call", [this] { plain()->SelectAll(); }},
        {"context menu", [this] { choose("Select All"); }},
        {"Edit menu", [this] { EXPECT_TRUE(plain()->EditSelectAll_Action()); }},
        {"shortcut", [this] { press(plain(), Qt::Key_A, Qt::ControlModifier); }},
    };
    plain()->setFocus();
    for (const auto& r : routes) {
        SCOPED_TRACE(r.what);
        int asked = 0;

        // Nobody answers: the whole text is selected.
        plain()->DoSelectAllHandler = nullptr;
        plain()->setText("hello");
        plain()->SelectRange(1, 0);
        r.run();
        EXPECT_EQ(selectionOf(plain()), (Selection{0, 5}));

        // An answer False: the same.
        plain()->DoSelectAllHandler = [&] {
            ++asked;
            return false;
        };
        plain()->SelectRange(1, 0);
        r.run();
        EXPECT_EQ(selectionOf(plain()), (Selection{0, 5}));

        // An answer True: the handler did the selecting.
        plain()->DoSelectAllHandler = [&] {
            ++asked;
            return true;
        };
        plain()->SelectRange(1, 0);
        r.run();
        EXPECT_EQ(selectionOf(plain()), (Selection{1, 0}));
        EXPECT_EQ(asked, 2);
    }
}

TEST_F(EditFieldTest, KeyDownSeesEachKeyAsOneCharacter)
{
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        // The handler gets a one-character string whose code must match the table. Shift-Tab
        // arrives as the same 9 as Tab.
        int code;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'a'},        {Qt::Key_5, Qt::NoModifier, '5'},
        {Qt::Key_Return, Qt::NoModifier, 13},    {Qt::Key_Enter, Qt::NoModifier, 3},
        {Qt::Key_Escape, Qt::NoModifier, 27},    {Qt::Key_Backspace, Qt::NoModifier, 8},
        {Qt::Key_Delete, Qt::NoModifier, 127},   {Qt::Key_Left, Qt::NoModifier, 28},
        {Qt::Key_Right, Qt::NoModifier, 29},     {Qt::Key_Up, Qt::NoModifier, 30},
        {Qt::Key_Down, Qt::NoModifier, 31},      {Qt::Key_Home, Qt::NoModifier, 1},
        {Qt::Key_End, Qt::NoModifier, 4},        {Qt::Key_Tab, Qt::NoModifier, 9},
        {Qt::Key_Backtab, Qt::ShiftModifier, 9},
    };
    QList<int> seen;
    // Answering true takes every key, which is why nothing is typed and the focus never moves.
    plain()->KeyDownHandler = [&](const QString& key) {
        seen << key.at(0).unicode();
        return true;
    };
    plain()->setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        seen.clear();
        press(plain(), c.key, c.mods);
        EXPECT_EQ(seen, QList<int>{c.code});
    }
    seen.clear();
    QTest::keyClick(plain(), 'A');
    EXPECT_EQ(seen, QList<int>{'A'});
    // Every key was taken: nothing typed, the focus stayed, the window saw nothing.
    EXPECT_EQ(plain()->text(), "");
    EXPECT_TRUE(plain()->hasFocus());
    // The Shift key pressed by itself for Shift-Tab reaches the window, so it is removed before
    // checking that nothing else did.
    window.keysReceived.removeAll(Qt::Key_Shift); // pressed on its own for Shift-Tab
    EXPECT_TRUE(window.keysReceived.isEmpty()) << window.keysReceived.first();

    // Modifier keys alone and shortcuts are not typed keys.
    seen.clear();
    // A modifier key alone and a Control shortcut never reach the handler.
    press(plain(), Qt::Key_Shift, Qt::ShiftModifier);
    press(plain(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(EditFieldTest, KeyDownAnswerDecidesWhetherTheKeyIsTyped)
{
    // Only "x" is taken, so it is dropped while "a" and "b" are typed.
    plain()->KeyDownHandler = [](const QString& key) { return key == "x"; };
    plain()->setFocus();
    QTest::keyClicks(plain(), "axb");
    EXPECT_EQ(plain()->text(), "ab");

    // A Tab that is not taken moves the focus on.
    press(plain(), Qt::Key_Tab);
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(EditFieldTest, MouseDownAnswerDecidesWhetherTheClickPlacesTheCaret)
{
    plain()->setText("hello world");
    plain()->setFocus();
    plain()->SelectRange(0, 0);
    QList<QPoint> clicks;
    bool take = true;
    // The handler gets the click coordinates. Answering true keeps the caret at 0 and blocks a
    // following drag from selecting. Answering false lets the click at the right edge place the
    // caret after all eleven characters.
    plain()->MouseDownHandler = [&](int64_t x, int64_t y) {
        clicks << QPoint(int(x), int(y));
        return take;
    };
    const QPoint end(plain()->width() - 5, 7);
    QTest::mouseClick(plain(), Qt::LeftButton, Qt::NoModifier, end);
    EXPECT_EQ(clicks, QList<QPoint>{end});
    EXPECT_EQ(plain()->cursorPosition(), 0);

    // Dragging after a taken press selects nothing either.
    QTest::mousePress(plain(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 7));
    QTest::mouseMove(plain(), end);
    QTest::mouseRelease(plain(), Qt::LeftButton, Qt::NoModifier, end);
    EXPECT_FALSE(plain()->hasSelectedText());

    take = false;
    QTest::mouseClick(plain(), Qt::LeftButton, Qt::NoModifier, end);
    EXPECT_EQ(plain()->cursorPosition(), 11);
}

TEST_F(EditFieldTest, SelectAllIsEnabledForAFieldWithText)
{
    MenuStates menu;
    plain()->EnableMenuItems(menu.enabler());
    // Select All is enabled only when the field has text.
    EXPECT_FALSE(menu.enabled.at("EditSelectAll"));

    plain()->setText("a");
    plain()->EnableMenuItems(menu.enabler());
    EXPECT_TRUE(menu.enabled.at("EditSelectAll"));

    // The owner may set the items again after the field.
    plain()->setText("");
    // The DoEnableMenuItems handler runs after the field has set its items, so it can turn Select
    // All back on for an empty field.
    QObject::connect(plain(), &KXEditField::DoEnableMenuItems,
                     [](const KXEditField::MenuEnabler& enable) { enable("EditSelectAll", true); });
    plain()->EnableMenuItems(menu.enabler());
    EXPECT_TRUE(menu.enabled.at("EditSelectAll"));
}
