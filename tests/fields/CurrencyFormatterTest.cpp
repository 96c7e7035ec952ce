/*
 * Checks the currency formatter installed on a field. While the field is being edited, typed text
 * is read as an amount. When the focus leaves, or on the first Enter, the text is rewritten as a
 * dollar amount with two decimals, with negatives in parentheses. Each test installs the formatter
 * after the shared field setup. typeInto clears the field before typing, so every case starts from
 * empty. The value is read back as a double through getValue.
 */
#include "FieldTestSupport.h"
#include "fields/KXEditCurrencyFormatter.h"

#include <QSignalSpy>

namespace {

class CurrencyFormatterTest : public FieldTest
{
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        install<KXEditCurrencyFormatter>();
    }
    // Types into the field, which has the focus, replacing its text.
    void typeInto(const char* text)
    {
        // The loops move the focus to the field below after each case, so it has to come back
        // before typing.
        if (!field->hasFocus()) {
            tabIn();
        }
        // Select-all followed by Backspace clears the previous case's text, so the keystrokes
        // replace it rather than append to it.
        field->selectAll();
        press(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromUtf8(text));
    }
    double value() { return field->getValue().DoubleValue(); }
};

} // namespace

TEST_F(CurrencyFormatterTest, OpensEmpty)
{
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->getValue().kind(), Variant::Kind::Double);
    EXPECT_EQ(value(), 0);
}

TEST_F(CurrencyFormatterTest, LeavingTheFieldWritesTheAmount)
{
    // Only a leading run of minus sign, digits, commas and one point counts, after a skipped
    // dollar sign. So "12.5abc" reads 12.5, "2.5.7" stops at the second point and reads 2.5, "1e3"
    // stops at the e and reads 1, and "+5" yields nothing, which is 0. Results round to cents:
    // "0.005" gives $0.01, while "-0.001" rounds to zero and drops its sign.
    const struct
    {
        const char* typed;
        const char* text;
        double read;
    } cases[] = {
        {"12.5", "$12.50", 12.5},
        {"1,234.5", "$1234.50", 1234.5},
        {"$7", "$7.00", 7},
        {"12.5abc", "$12.50", 12.5},
        {"abc", "$0.00", 0},
        {"-3.5", "($3.50)", -3.5},
        {"1234.567", "$1234.57", 1234.57},
        {"0.005", "$0.01", 0.01},
        {"-0.001", "$0.00", 0},
        // A parenthesised amount stays negative.
        {"($3.50)", "($3.50)", -3.5},
        {"(3.5", "($3.50)", -3.5},
        {" (1,000) ", "($1000.00)", -1000},
        // An optional minus sign, digits and a point: no plus sign, no exponent.
        {"1e3", "$1.00", 1},
        {"+5", "$0.00", 0},
        {"2.5.7", "$2.50", 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(c.typed);
        after->setFocus();
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(selectionOf(field), (Selection{0, 0}));
        EXPECT_EQ(value(), c.read);
    }
    // A number beyond a double is no amount.
    typeInto(("9" + std::string(400, '0')).c_str());
    // A 9 followed by 400 zeros overflows a double, so it is written back as $0.00 rather than as
    // a huge figure.
    after->setFocus();
    EXPECT_EQ(field->text(), "$0.00");
    EXPECT_EQ(value(), 0);
}

TEST_F(CurrencyFormatterTest, AFieldTheFocusLeavesShowsNoSelection)
{
    // Tab selects the whole amount; leaving, with the amount as it was or typed anew, leaves
    // nothing selected.
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "as it was");
        after->setFocus();
        // The value is set while the focus is elsewhere, so that tabbing in is what selects it.
        ASSERT_TRUE(field->setValue(Variant(12.5)));
        tabIn();
        EXPECT_TRUE(field->hasSelectedText());
        if (typed) {
            typeInto("7");
        }
        press(field, Qt::Key_Tab);
        ASSERT_TRUE(after->hasFocus());
        EXPECT_FALSE(field->hasSelectedText());
    }
}

// While the focus stays, the text is left exactly as typed, yet getValue already parses it by the
// same rules: "-$2" reads -2 and "$1,000,000" reads a million.
TEST_F(CurrencyFormatterTest, TheValueFollowsTheTypedText)
{
    const struct
    {
        const char* typed;
        double read;
    } cases[] = {
        {"4.2", 4.2},        {"$12.50", 12.5}, {"1,234.5", 1234.5}, {"($3.50)", -3.5},
        {"-$2", -2},         {"", 0},          {"abc", 0},          {"12.5abc", 12.5},
        {"$1,000,000", 1e6}, {"1e3", 1},       {"+5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(c.typed);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(value(), c.read);
    }
}

// The first Enter formats the text, selects all six characters of "$12.50" and is consumed. A
// second Enter, on text already formatted, passes on to the window.
TEST_F(CurrencyFormatterTest, EnterFormatsOnceAndThenReachesTheWindow)
{
    typeInto("12.5");
    press(field, Qt::Key_Enter);
    EXPECT_EQ(field->text(), "$12.50");
    EXPECT_EQ(selectionOf(field), (Selection{0, 6}));
    EXPECT_TRUE(window.keysReceived.isEmpty());

    press(field, Qt::Key_Enter);
    EXPECT_EQ(window.keysReceived, QList<int>{Qt::Key_Enter});
    // Return always reaches the window.
    typeInto("3");
    // Return is not consumed and does not format, so "3" stays as typed while the window records
    // Return after Enter.
    press(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), "3");
    EXPECT_EQ(window.keysReceived, QList<int>({Qt::Key_Enter, Qt::Key_Return}));
}

TEST_F(CurrencyFormatterTest, AnEmptyFieldStaysEmpty)
{
    typeInto("5");
    press(field, Qt::Key_Backspace);
    // Enter on an empty field writes nothing and is consumed as well, since the window records no
    // key.
    press(field, Qt::Key_Enter);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(window.keysReceived.isEmpty());
    after->setFocus();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(value(), 0);
}

// Once "$8.00" is written, a further round of focus in and out produces the same text, so
// TextChanged is never emitted.
TEST_F(CurrencyFormatterTest, LeavingAFormattedFieldRewritesNothing)
{
    typeInto("8");
    after->setFocus();
    QSignalSpy changed(field, &KXEditFormatField::TextChanged);
    tabIn();
    after->setFocus();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(field->text(), "$8.00");
}

// setValue rounds to cents (19.999 gives $20.00), accepts an integer or a parenthesised string,
// and writes 1e20 in full digits with no exponent. Without the focus it leaves nothing selected.
TEST_F(CurrencyFormatterTest, SettingAValueWritesTheAmount)
{
    const struct
    {
        Variant given;
        const char* text;
        double read;
    } cases[] = {
        {Variant(0.0), "$0.00", 0},
        {Variant(1234.5), "$1234.50", 1234.5},
        {Variant(19.999), "$20.00", 20},
        {Variant(12.5), "$12.50", 12.5},
        {Variant(1234.567), "$1234.57", 1234.57},
        {Variant(-3.5), "($3.50)", -3.5},
        {Variant(25), "$25.00", 25},
        {Variant("($3.50)"), "($3.50)", -3.5},
        {Variant(1e20), "$100000000000000000000.00", 1e20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(field->setValue(c.given));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(selectionOf(field), (Selection{0, 0}));
        EXPECT_EQ(value(), c.read);
    }
    // With the focus, the new text is selected.
    tabIn();
    EXPECT_TRUE(field->setValue(Variant(7.0)));
    // "$7.00" is five characters, so with the focus the selection covers 0 to 5.
    EXPECT_EQ(selectionOf(field), (Selection{0, 5}));
}

TEST_F(CurrencyFormatterTest, ClicksAndSelectAllAreTheFieldsOwnAndStepsDoNothing)
{
    field->setValue(Variant(12.5));
    tabIn();
    field->SelectRange(0, 0);
    field->SelectAll();
    EXPECT_EQ(selectionOf(field), (Selection{0, 6}));
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(field->width() - 5, 10));
    // A click near the right edge places the caret after the sixth character, so the field handles
    // its own clicks.
    EXPECT_EQ(selectionOf(field), (Selection{6, 0}));
    field->Increment();
    field->Decrement();
    EXPECT_EQ(field->text(), "$12.50");

    MenuStates menu;
    field->setText("");
    // With empty text, EditSelectAll is switched off and EditClear is never mentioned at all.
    field->EnableMenuItems(menu.enabler());
    EXPECT_FALSE(menu.enabled.at("EditSelectAll"));
    EXPECT_EQ(menu.enabled.count("EditClear"), 0u);
}
