/*
 * Tests the list of guesses that a completing field with UseGuessBox shows under itself. The
 * fixture puts a hidden KXAutoCompleteListBox into the window; typing a letter that starts a
 * phrase attaches it to the field, fills it with the sorted phrases and selects the row of the
 * proposal. The tests follow the box through arrows, Return, Escape, Tab, clicks and a loss of
 * focus, reading its rows and selected row through the two helpers. Return, Tab and a double click
 * detach and empty the box, while a focus that leaves from inside the box only hides it.
 */
#include "CompletingFieldTest.h"
#include "fields/KXAutoCompleteListBox.h"

#include <QSignalSpy>

// The guess box under a completing field. No window of the program holds one; this test
// window does: a field that may show it, a hidden box, and a plain field below.

namespace {

// The text of every row, top to bottom, to compare against the expected order.
QStringList rowsOf(const QListWidget* box)
{
    QStringList rows;
    for (int i = 0; i < box->count(); ++i) {
        rows << box->item(i)->text();
    }
    return rows;
}

// Row of the first selected item, or -1 when no row is selected.
int selectedRowOf(const QListWidget* box)
{
    const QList<QListWidgetItem*> items = box->selectedItems();
    return items.isEmpty() ? -1 : box->row(items.first());
}

// The box starts hidden at a small size, so a test that finds it shown and resized knows the field
// did it.
class GuessBoxTest : public CompletingFieldTest
{
protected:
    GuessBoxTest()
    {
        field->UseGuessBox = true;
        box = new KXAutoCompleteListBox(&window);
        box->setGeometry(0, 0, 50, 40);
        box->setVisible(false);
    }

    KXAutoCompleteListBox* box;
};

} // namespace

// Typing 'a' keeps the typed lowercase letter and completes the rest as "alder Farm". The rows are
// sorted without regard to case, which puts "beech row" between "Alder Farm" and "Birch Mill". The
// height is three rows of 17 plus 2.
TEST_F(GuessBoxTest, AProposalShowsTheSortedPhrasesUnderTheField)
{
    auto list = usePhrases({"Birch Mill", "Alder Farm", "beech row"});
    QTest::keyClick(field, 'a');
    ASSERT_EQ(field->text(), "alder Farm");
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(field->GuessBox(), box);
    EXPECT_EQ(box->Owner, field);
    EXPECT_EQ(box->geometry(), QRect(20, 52, 210, 3 * 17 + 2));
    EXPECT_EQ(rowsOf(box), QStringList({"Alder Farm", "beech row", "Birch Mill"}));
    // The source's own phrases are sorted with the rows.
    EXPECT_EQ(list->KXAutoComplete_guessList(), rowsOf(box));
    EXPECT_EQ(selectedRowOf(box), 0);
    // The proposal's row follows the typing; a key no phrase starts with selects no row.
    field->setText(QString());
    QTest::keyClick(field, 'b');
    QTest::keyClick(field, 'i');
    EXPECT_EQ(field->text(), "birch Mill");
    EXPECT_EQ(selectedRowOf(box), 2);
    QTest::keyClick(field, 'x');
    EXPECT_EQ(selectedRowOf(box), -1);
}

// The height is 17 per row plus 2, up to six rows: 1 gives 19, 3 gives 53, and both 6 and 10 give
// 6 × 17 + 2 = 104. The zero-padded names keep the sort order equal to the numbering.
TEST_F(GuessBoxTest, TheHeightShowsAtMostSixRows)
{
    const struct
    {
        int phrases;
        int height;
    } cases[] = {{1, 19}, {3, 53}, {6, 104}, {10, 104}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phrases);
        QStringList phrases;
        for (int i = 0; i < c.phrases; ++i) {
            phrases << QStringLiteral("Job %1").arg(i, 2, 10, QChar(u'0'));
        }
        box->loadDataSource(usePhrases(phrases));
        EXPECT_EQ(box->count(), c.phrases);
        EXPECT_EQ(box->height(), c.height);
        // Every row shows whole.
        EXPECT_EQ(box->visualItemRect(box->item(0)).height(), 17);
    }
    // A source without phrases empties the box and leaves its height.
    box->loadDataSource(usePhrases({}));
    EXPECT_EQ(box->count(), 0);
    EXPECT_EQ(box->height(), 104);
}

// Sorted, the rows are Alder Farm, Birch Mill, Cedar Row, so 'b' selects row 1. Down copies "Cedar
// Row" into the field with all 9 characters selected.
TEST_F(GuessBoxTest, TheArrowKeysCopyRowsIntoTheField)
{
    usePhrases({"Cedar Row", "Alder Farm", "Birch Mill"});
    QTest::keyClick(field, 'b');
    ASSERT_EQ(selectedRowOf(box), 1);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(field->text(), "Cedar Row");
    EXPECT_EQ(selectionOf(field), (Selection{0, 9}));
    EXPECT_EQ(selectedRowOf(box), 2);
    // At the last row down changes nothing.
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(field->text(), "Cedar Row");
    QTest::keyClick(field, Qt::Key_Up);
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->text(), "Alder Farm");
    EXPECT_EQ(selectedRowOf(box), 0);
    // At the first row up changes nothing; neither does up with no row selected, while down
    // then selects the first row.
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->text(), "Alder Farm");
    box->SelectLineStartingWith("zz");
    box->selectPrevious();
    EXPECT_EQ(selectedRowOf(box), -1);
    EXPECT_EQ(field->text(), "Alder Farm");
    field->setText("a");
    box->selectNext();
    EXPECT_EQ(selectedRowOf(box), 0);
    EXPECT_EQ(field->text(), "Alder Farm");
    EXPECT_TRUE(field->hasFocus()) << "the focus stays in the field";
}

// "a" matches both Alpha and Alpine, but "alpi" matched row 1 last, so row 1 is tried first and
// kept. A search that matches nothing clears the selection but not that memory: "al" still returns
// 1 rather than 0.
TEST_F(GuessBoxTest, SelectLineStartingWithTriesTheRowMatchedLastFirst)
{
    box->loadDataSource(usePhrases({"Alpha", "Alpine", "Beta"}));
    EXPECT_EQ(box->SelectLineStartingWith("alpi"), 1);
    EXPECT_EQ(box->SelectLineStartingWith("a"), 1);
    EXPECT_EQ(selectedRowOf(box), 1);
    EXPECT_EQ(box->SelectLineStartingWith("gamma"), -1);
    EXPECT_EQ(selectedRowOf(box), -1);
    EXPECT_EQ(box->SelectLineStartingWith("al"), 1);
}

// The first Return takes the proposal with all 10 characters selected, detaches and empties the
// box, and reaches no window. Escape also closes the box but only hides it, keeping the proposal;
// only a second Escape, with the box closed, reaches the window.
TEST_F(GuessBoxTest, ReturnAndEscapeCloseTheBoxFirst)
{
    usePhrases({"Alder Farm", "Birch Mill"});
    QTest::keyClick(field, 'a');
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->count(), 0);
    EXPECT_EQ(box->Owner, nullptr);
    EXPECT_EQ(field->GuessBox(), nullptr);
    EXPECT_EQ(field->text(), "Alder Farm");
    EXPECT_EQ(selectionOf(field), (Selection{0, 10}));
    EXPECT_TRUE(window.keysReceived.isEmpty()) << "the first Return only closes the box";

    field->setText(QString());
    QTest::keyClick(field, 'b');
    ASSERT_TRUE(box->isVisible());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(field->text(), "birch Mill") << "the proposal stays";
    EXPECT_TRUE(window.keysReceived.isEmpty());
    // With the box closed, Escape goes on to the window.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(window.keysReceived, QList<int>{Qt::Key_Escape});
}

// Tab moves on to the field after and takes the whole proposal, as Return does.
TEST_F(GuessBoxTest, LeavingTheFieldClosesTheBox)
{
    usePhrases({"Alder Farm"});
    QTest::keyClick(field, 'a');
    ASSERT_TRUE(box->isVisible());
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "Tab passes the box by";
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->count(), 0);
    EXPECT_EQ(field->text(), "Alder Farm");
}

// A single click moves the focus into the box, which the field does not count as a loss of focus,
// and selects row 1 without copying it. In the box, Down and 'x' each beep once and leave the
// selection alone. A double click on row 1, "Birch Mill", puts it into the field with all of it
// selected, gives the focus back and detaches the box.
TEST_F(GuessBoxTest, AClickInTheBoxKeepsItAndADoubleClickTakesTheRow)
{
    usePhrases({"Birch Mill", "Alder Farm"});
    QSignalSpy lost(field, &KXEditField::LostFocus);
    QTest::keyClick(field, 'a');
    const QPoint secondRow = box->visualItemRect(box->item(1)).center();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, secondRow);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(box->HasFocus);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(lost.count(), 0) << "the focus went into the field's own box";
    EXPECT_EQ(selectedRowOf(box), 1);
    EXPECT_EQ(field->text(), "alder Farm") << "a single click copies nothing";

    // Keys typed in the box only beep.
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, 'x');
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(selectedRowOf(box), 1);

    QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, secondRow);
    EXPECT_EQ(field->text(), "Birch Mill");
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(selectionOf(field), (Selection{0, 10}));
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(field->GuessBox(), nullptr);
}

// A focus that leaves from inside the box hides it but keeps its two rows and the field's link to
// it. Back in the field, Down still moves the hidden selection from row 0 to Birch Mill; only a
// loss of focus from the field itself detaches and empties the box.
TEST_F(GuessBoxTest, ABoxThatLostTheFocusElsewhereHidesButStaysAttached)
{
    usePhrases({"Alder Farm", "Birch Mill"});
    QTest::keyClick(field, 'a');
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier,
                      box->visualItemRect(box->item(0)).center());
    ASSERT_TRUE(box->hasFocus());
    after->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(field->GuessBox(), box);
    EXPECT_EQ(box->count(), 2);
    // The field's arrows still move the hidden selection, until the field lets go of the box.
    field->setFocus(Qt::MouseFocusReason);
    field->setCursorPosition(static_cast<int>(field->text().size()));
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(field->text(), "Birch Mill");
    after->setFocus();
    EXPECT_EQ(field->GuessBox(), nullptr);
    EXPECT_EQ(box->count(), 0);
}

// With UseGuessBox off, the proposal is still typed in, but the box is never attached or shown.
TEST_F(GuessBoxTest, WithoutUseGuessBoxTheBoxStaysHidden)
{
    field->UseGuessBox = false;
    usePhrases({"Alder Farm"});
    QTest::keyClick(field, 'a');
    EXPECT_EQ(field->text(), "alder Farm");
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(field->GuessBox(), nullptr);
}
