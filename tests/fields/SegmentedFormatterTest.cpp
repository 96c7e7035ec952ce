/*
 * Runs the same checks over the date, time-of-day and duration formatters, each described by a
 * Kind row with its opening text and the selections of its first, last, whole and clicked part.
 * Every test loops over the rows and calls open, which installs a fresh formatter while the focus
 * sits in the field after. The test then drives the field by Tab, Shift-Tab, clicks and keys, and
 * compares selectionOf and the text with the row. The opening texts come from the fixture's fixed
 * clock, so they do not depend on when the tests run.
 */
#include "FieldTestSupport.h"
#include "fields/KXEditDateFormatter.h"
#include "fields/KXEditTimeFormatter.h"
#include "fields/KXEditTimeLengthFormatter.h"

#include <QClipboard>
#include <QGuiApplication>

// What the date, time-of-day and duration fields have in common: parts chosen by focus, Tab
// and clicks, Select All, menu enabling, and keys that mean nothing swallowed.

namespace {

// One formatter under test; make builds a new one for each open, and every Selection is a (start,
// length) pair within text.
struct Kind
{
    const char* name;
    std::function<std::shared_ptr<KXEditFieldFormatterInterface>()> make;
    const char* text; // as opened (the clock's date and time)
    // first is what Tab into the field selects, last what Shift-Tab into it selects, and whole
    // what Select All selects.
    Selection first, last, whole;
    int clickPosition; // a character in the middle part
    // What a click on clickPosition selects. For the duration this is also the last part.
    Selection middle;
};

// The date and the time of day have parts starting at 0, 3 and 6, so clicking position 4 selects
// (3, 2). The duration has only two parts: its last part is (3, 2), and position 7, inside the
// trailing "H:M", selects that part as well.
const Kind kinds[] = {
    {"date",
     [] { return std::make_shared<KXEditDateFormatter>(); },
     "03/07/2024",
     {0, 2},
     {6, 4},
     {0, 10},
     4,
     {3, 2}},
    {"time of day",
     [] { return std::make_shared<KXEditTimeFormatter>(); },
     "09:07 AM",
     {0, 2},
     {6, 2},
     {0, 8},
     4,
     {3, 2}},
    {"duration",
     [] { return std::make_shared<KXEditTimeLengthFormatter>(); },
     "00:00 H:M",
     {0, 2},
     {3, 2},
     {0, 9},
     7, // the label belongs to the minutes
     {3, 2}},
};

class SegmentedFormatterTest : public FieldTest
{
protected:
    // The focus goes elsewhere first, so each test starts from a field without focus; installing
    // replaces, and closes, the formatter of the previous kind.
    void open(const Kind& kind)
    {
        after->setFocus();
        field->setFormatter(kind.make());
        ASSERT_EQ(field->text(), QString::fromUtf8(kind.text));
    }
};

} // namespace

// After opening, nothing is selected, the caret is at 0, and the pointer over the field is an
// arrow rather than a text cursor.
TEST_F(SegmentedFormatterTest, OpensWithNothingSelected)
{
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        open(kind);
        EXPECT_EQ(selectionOf(field), (Selection{0, 0}));
        EXPECT_EQ(field->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST_F(SegmentedFormatterTest, FocusSelectsTheFirstOrTheLastPart)
{
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        open(kind);
        tabIn();
        EXPECT_EQ(selectionOf(field), kind.first);
        backtabIn();
        EXPECT_EQ(selectionOf(field), kind.last);
    }
}

// Each Tab inside must keep the focus and change the selection, which also stops the loop from
// spinning if Tab ever stopped moving. From the last part Tab leaves to the field after, and from
// the first part Shift-Tab leaves to the field before; the text is left as it opened.
TEST_F(SegmentedFormatterTest, TabMovesThroughThePartsAndThenLeaves)
{
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        open(kind);
        tabIn();
        while (selectionOf(field) != kind.last) {
            const Selection was = selectionOf(field);
            press(field, Qt::Key_Tab);
            ASSERT_TRUE(field->hasFocus());
            ASSERT_NE(selectionOf(field), was);
        }
        press(field, Qt::Key_Tab);
        EXPECT_TRUE(after->hasFocus());

        backtabIn();
        while (selectionOf(field) != kind.first) {
            const Selection was = selectionOf(field);
            shiftTab(field);
            ASSERT_TRUE(field->hasFocus());
            ASSERT_NE(selectionOf(field), was);
        }
        shiftTab(field);
        EXPECT_TRUE(before->hasFocus());
        EXPECT_EQ(field->text(), QString::fromUtf8(kind.text));
    }
}

// The first way starts from the last part because Tab from any other part would only move to the
// next part and never leave the field.
TEST_F(SegmentedFormatterTest, AFieldTheFocusLeavesShowsNoPart)
{
    // However the focus goes, the field it left has nothing selected, and the next focus
    // shows a part again.
    const struct
    {
        const char* how;
        std::function<void()> leave;
        bool fromLastPart;
    } ways[] = {
        {"Tab from the last part", [this] { press(field, Qt::Key_Tab); }, true},
        {"Shift-Tab from the first part", [this] { shiftTab(field); }, false},
        {"a click into another field", [this] { QTest::mouseClick(after, Qt::LeftButton); }, false},
        {"the program", [this] { before->setFocus(); }, false},
    };
    for (const auto& kind : kinds) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(kind.name) + ", " + way.how);
            open(kind);
            tabIn();
            if (way.fromLastPart) {
                while (selectionOf(field) != kind.last) {
                    press(field, Qt::Key_Tab);
                }
            }
            way.leave();
            ASSERT_FALSE(field->hasFocus());
            EXPECT_FALSE(field->hasSelectedText());
            EXPECT_EQ(field->text(), QString::fromUtf8(kind.text));
            tabIn();
            EXPECT_EQ(selectionOf(field), kind.first);
        }
    }
}

// Each Tab is sent with the Shift seam set to say the opposite, so only the key event itself can
// steer the field. A Backtab from the last part must move to another part, and a Tab from the
// first part likewise, without leaving the field.
TEST_F(SegmentedFormatterTest, TheKeyEventTellsTabFromShiftTab)
{
    // The keyboard's state may already show Shift up when a Shift-Tab arrives (scripted input,
    // remote desktops), or still down when a Tab does: the key event decides.
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        open(kind);
        after->setFocus();
        shift = false;
        QTest::keyClick(after, Qt::Key_Backtab);
        ASSERT_TRUE(field->hasFocus());
        EXPECT_EQ(selectionOf(field), kind.last);
        QTest::keyClick(field, Qt::Key_Backtab);
        EXPECT_NE(selectionOf(field), kind.last);
        EXPECT_TRUE(field->hasFocus());

        shift = true;
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(field->hasFocus());
        EXPECT_EQ(selectionOf(field), kind.first);
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_NE(selectionOf(field), kind.first);
        EXPECT_TRUE(field->hasFocus());
        shift = false;
    }
}

// Select All, by the method and by the menu action, selects the whole text; Tab then leaves the
// field at once instead of walking through its parts.
TEST_F(SegmentedFormatterTest, SelectAllSelectsTheWholeValueFromWhichTabLeaves)
{
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        open(kind);
        tabIn();
        field->SelectAll();
        EXPECT_EQ(selectionOf(field), kind.whole);
        EXPECT_TRUE(field->EditSelectAll_Action());
        EXPECT_EQ(selectionOf(field), kind.whole);
        press(field, Qt::Key_Tab);
        EXPECT_TRUE(after->hasFocus());

        // Back in, the first part is active again.
        tabIn();
        EXPECT_EQ(selectionOf(field), kind.first);
    }
}

// The first click goes into a field without focus and must select the middle part. Clicks on the
// first and the last character pick the end parts, and a double click at position 0 keeps the
// first part instead of a word.
TEST_F(SegmentedFormatterTest, AClickPicksThePartUnderThePointer)
{
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        open(kind);
        // Into a field without the focus: the focus comes with the clicked part.
        clickAt(kind.clickPosition);
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(selectionOf(field), kind.middle);
        // Within the focused field.
        clickAt(0);
        EXPECT_EQ(selectionOf(field), kind.first);
        clickAt(static_cast<int>(field->text().size()) - 1);
        EXPECT_EQ(selectionOf(field), kind.last);
        // A double click does not select a word.
        QTest::mouseDClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(xOfPosition(0), 10));
        EXPECT_EQ(selectionOf(field), kind.first);
    }
}

// Every key here must leave the text and the first part's selection as they were, without a beep
// and without reaching the window.
TEST_F(SegmentedFormatterTest, KeysWithoutMeaningAreSwallowed)
{
    const Qt::Key keys[] = {Qt::Key_X,     Qt::Key_Space,  Qt::Key_Backspace, Qt::Key_Delete,
                            Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Home,      Qt::Key_End,
                            Qt::Key_Comma, Qt::Key_Period, Qt::Key_Semicolon};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        open(kind);
        tabIn();
        for (Qt::Key key : keys) {
            SCOPED_TRACE(key);
            press(field, key);
            EXPECT_EQ(field->text(), QString::fromUtf8(kind.text));
            EXPECT_EQ(selectionOf(field), kind.first);
        }
        EXPECT_EQ(beeps, 0);
        EXPECT_TRUE(window.keysReceived.isEmpty());
    }
}

// keysReceived is cleared on each pass because the window's list keeps the keys of earlier kinds.
TEST_F(SegmentedFormatterTest, EnterEscapeAndReturnReachTheWindow)
{
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        open(kind);
        tabIn();
        window.keysReceived.clear();
        press(field, Qt::Key_Enter);
        press(field, Qt::Key_Return);
        press(field, Qt::Key_Escape);
        EXPECT_EQ(window.keysReceived, QList<int>({Qt::Key_Enter, Qt::Key_Return, Qt::Key_Escape}));
        EXPECT_EQ(field->text(), QString::fromUtf8(kind.text));
    }
}

// The text is emptied first, yet Clear stays disabled while Select All is enabled.
TEST_F(SegmentedFormatterTest, SelectAllIsEnabledAndClearDisabled)
{
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        open(kind);
        MenuStates menu;
        field->setText("");
        field->EnableMenuItems(menu.enabler());
        EXPECT_TRUE(menu.enabled.at("EditSelectAll"));
        EXPECT_FALSE(menu.enabled.at("EditClear"));
    }
}

// The clipboard holds text that would change the field if any paste went through. Each edit runs
// on a freshly opened field, after a click has selected the middle part, and the value is compared
// as a double before and after. The text is checked again once the focus has moved away.
TEST_F(SegmentedFormatterTest, TheFieldAlwaysShowsItsValue)
{
    // Only the parts write the text: shortcuts held with Ctrl and the context menu's editing
    // commands leave the value, and the text, as they were, also once the focus has gone.
    const struct
    {
        const char* name;
        std::function<void(KXEditFormatField*)> edit;
    } edits[] = {
        {"Ctrl+Delete",
         [](KXEditFormatField* f) { QTest::keyClick(f, Qt::Key_Delete, Qt::ControlModifier); }},
        {"Ctrl+Backspace",
         [](KXEditFormatField* f) { QTest::keyClick(f, Qt::Key_Backspace, Qt::ControlModifier); }},
        {"Ctrl+X",
         [](KXEditFormatField* f) { QTest::keyClick(f, Qt::Key_X, Qt::ControlModifier); }},
        {"Ctrl+K",
         [](KXEditFormatField* f) { QTest::keyClick(f, Qt::Key_K, Qt::ControlModifier); }},
        {"Ctrl+Z",
         [](KXEditFormatField* f) { QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier); }},
        {"Shift+Delete",
         [](KXEditFormatField* f) { QTest::keyClick(f, Qt::Key_Delete, Qt::ShiftModifier); }},
        {"Ctrl+Left",
         [](KXEditFormatField* f) { QTest::keyClick(f, Qt::Key_Left, Qt::ControlModifier); }},
        {"context Paste",
         [](KXEditFormatField* f) {
             QAction paste("Paste");
             f->ContextualMenuAction(&paste);
         }},
        {"context Cut",
         [](KXEditFormatField* f) {
             QAction cut("Cut");
             f->ContextualMenuAction(&cut);
         }},
        {"context Clear All",
         [](KXEditFormatField* f) {
             QAction clear("Clear All");
             f->ContextualMenuAction(&clear);
         }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        for (const auto& e : edits) {
            SCOPED_TRACE(e.name);
            open(kind);
            const double value = field->getValue().DoubleValue();
            QGuiApplication::clipboard()->setText("garbage");
            tabIn();
            // Put the caret in the middle, where a word deletion or a cut takes the most.
            clickAt(kind.clickPosition);
            e.edit(field);
            EXPECT_EQ(field->text(), QString::fromUtf8(kind.text));
            EXPECT_EQ(selectionOf(field), kind.middle);
            EXPECT_EQ(field->getValue().DoubleValue(), value);
            after->setFocus();
            EXPECT_EQ(field->text(), QString::fromUtf8(kind.text));
        }
        // Text that arrives while the field has no focus (a drop, an input method) too.
        open(kind);
        // Inserted while the field has no focus, the character must not change the shown text
        // either.
        field->insert("9");
        EXPECT_EQ(field->text(), QString::fromUtf8(kind.text));
    }
}

// The opened field shows an arrow pointer; clearing the formatter brings back the I-beam of a text
// field.
TEST_F(SegmentedFormatterTest, ClosingGivesBackTheTextCursor)
{
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        open(kind);
        field->clearFormatter();
        EXPECT_EQ(field->cursor().shape(), Qt::IBeamCursor);
    }
}
