/*
 * Drives the completing field from scripts of characters and checks what they leave behind. type()
 * turns each character into one key click on whichever widget holds focus at that moment, so keys
 * reach the field only while it has focus. Each test reads back the field's text, its selection,
 * the keys that went on to the window, and whether focus moved to the widget after the field. The
 * fixture supplies field, after, window and the phrases set through usePhrases. The table-driven
 * test resets the phrases, focus, text and recorded window keys before every case, so no case
 * inherits state from the one before.
 */
#include "CompletingFieldTest.h"

#include <QSignalSpy>

// The completing field: proposals typed in place, accepted or removed by the keys, and the
// letter case of a phrase taken on accepting or leaving.

namespace {

// Keys of a script: letters and digits are typed as they stand; these stand for the others.
const QChar kTabKey = u'\t';
// Control characters and arrow symbols stand for keys that a typed letter or digit never is, so
// keyOf can tell them apart from plain text.
const QChar kBackspaceKey = u'\b';
const QChar kReturnKey = u'\r';
const QChar kEnterKey = u'\n';
const QChar kEscapeKey = QChar(0x238B); // ⎋
const QChar kLeftKey = QChar(0x2190);   // ←
const QChar kRightKey = QChar(0x2192);  // →
const QChar kUpKey = QChar(0x2191);     // ↑
const QChar kDownKey = QChar(0x2193);   // ↓

class AutoCompleteFieldTest : public CompletingFieldTest
{
protected:
    // Looks c up in the table of named keys and returns Key_unknown for anything else, which tells
    // type() to send it as an ordinary character; for example kLeftKey gives Qt::Key_Left, while
    // 'a' gives Key_unknown.
    static Qt::Key keyOf(QChar c)
    {
        const std::pair<QChar, Qt::Key> named[] = {
            {kTabKey, Qt::Key_Tab},       {kBackspaceKey, Qt::Key_Backspace},
            {kReturnKey, Qt::Key_Return}, {kEnterKey, Qt::Key_Enter},
            {kEscapeKey, Qt::Key_Escape}, {kLeftKey, Qt::Key_Left},
            {kRightKey, Qt::Key_Right},   {kUpKey, Qt::Key_Up},
            {kDownKey, Qt::Key_Down},
        };
        for (const auto& [ch, key] : named) {
            if (ch == c) {
                return key;
            }
        }
        return Qt::Key_unknown;
    }

    // Focus is looked up again for every key, so the keys after a Tab that moves focus go to the
    // next widget. Characters that are not named keys are sent by their Latin-1 code.
    void type(const QString& keys)
    {
        for (const QChar c : keys) {
            const Qt::Key key = keyOf(c);
            if (key != Qt::Key_unknown) {
                QTest::keyClick(QApplication::focusWidget(), key);
            } else {
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            }
        }
    }
};

} // namespace

// With the phrases Alder Farm and Birch Mill, typing "a" gives "alder Farm" with the selection {1,
// 9}: the typed letter keeps its case, and the nine proposed characters after it are selected for
// the next key to replace.
TEST_F(AutoCompleteFieldTest, ProposalsAreTypedInPlaceAndAcceptedOrRemovedByTheKeys)
{
    const struct
    {
        const char* what;
        QString keys;
        const char* text;
        Selection selection;
        std::vector<int> windowKeys; // keys that went on to the window
        // Whether focus ended on the widget after the field, which Tab moves it to.
        bool focusLeft;
    } cases[] = {
        {"a letter proposes the phrase", "a", "alder Farm", {1, 9}, {}, false},
        {"typing on keeps the proposal", "al", "alder Farm", {2, 8}, {}, false},
        {"Tab accepts, in the phrase's case",
         QString("al") + kTabKey,
         "Alder Farm",
         {10, 0},
         {},
         true},
        {"Backspace removes the proposal", QString("a") + kBackspaceKey, "a", {1, 0}, {}, false},
        {"a key no phrase starts with is typed", "ax", "ax", {2, 0}, {}, false},
        {"the right arrow removes the proposal", QString("a") + kRightKey, "a", {1, 0}, {}, false},
        {"the left arrow too", QString("b") + kLeftKey, "b", {1, 0}, {}, false},
        {"the down arrow without a guess box too", QString("b") + kDownKey, "b", {1, 0}, {}, false},
        {"Escape removes it and goes on",
         QString("a") + kEscapeKey,
         "a",
         {1, 0},
         {Qt::Key_Escape},
         false},
        {"Return takes the case, selects all, goes on",
         QString("a") + kReturnKey,
         "Alder Farm",
         {0, 10},
         {Qt::Key_Return},
         false},
        {"Enter does the same and stops",
         QString("a") + kEnterKey,
         "Alder Farm",
         {0, 10},
         {},
         false},
        {"after Return the arrows move the caret",
         QString("a") + kReturnKey + kRightKey,
         "Alder Farm",
         {10, 0},
         {Qt::Key_Return},
         false},
        {"a whole phrase leaves nothing selected", "birch mill", "birch mill", {10, 0}, {}, false},
        {"a whole phrase takes its case on Tab",
         QString("birch mill") + kTabKey,
         "Birch Mill",
         {10, 0},
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        usePhrases({"Alder Farm", "Birch Mill"});
        field->setFocus(Qt::OtherFocusReason);
        field->setText(QString());
        // Cleared so that only the keys of this case are compared.
        window.keysReceived.clear();
        type(c.keys);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(selectionOf(field), c.selection);
        // Compared as standard vectors: Qt's comparison of two empty lists compares null
        // pointers, which the undefined-behaviour sanitizer reports.
        EXPECT_EQ(std::vector<int>(window.keysReceived.begin(), window.keysReceived.end()),
                  c.windowKeys);
        // Only Tab moves focus on; Return and Escape pass to the window and leave focus where it
        // was.
        EXPECT_EQ(after->hasFocus(), c.focusLeft);
    }
}

// With the caret at 2 in "Birch", the "a" is inserted to give "Biarch" and nothing is proposed.
// The caret is then at 3, so the left arrow brings it back to 2 with nothing selected.
TEST_F(AutoCompleteFieldTest, CompletesOnlyAtTheEndOfTheText)
{
    usePhrases({"Alder Farm", "Birch Mill"});
    field->setText("Birch");
    field->setCursorPosition(2);
    type("a");
    EXPECT_EQ(field->text(), "Biarch");
    // Arrows, Tab, Return and Escape act as in a plain field.
    type(QString(kLeftKey));
    EXPECT_EQ(selectionOf(field), (Selection{2, 0}));
    window.keysReceived.clear();
    // Neither key changes the text; both reach the window, in the order they were typed.
    type(QString(kReturnKey) + kEscapeKey);
    EXPECT_EQ(field->text(), "Biarch");
    EXPECT_EQ(window.keysReceived, QList<int>({Qt::Key_Return, Qt::Key_Escape}));
    type(QString(kTabKey));
    EXPECT_EQ(field->text(), "Biarch");
    EXPECT_TRUE(after->hasFocus());
}

// A key held with Ctrl types nothing and proposes nothing, both on empty text and after letters
// that start a phrase.
TEST_F(AutoCompleteFieldTest, KeysHeldWithCtrlNeverComplete)
{
    usePhrases({"Alder Farm"});
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    field->setText("al");
    QTest::keyClick(field, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "al");
}

TEST_F(AutoCompleteFieldTest, LeavingTheFieldTakesThePhrasesCaseThenTellsTheOwner)
{
    usePhrases({"Alder Farm", "Birch Mill"});
    QString textWhenTold;
    QObject listener; // disconnects before textWhenTold goes
    QObject::connect(field, &KXEditField::LostFocus, &listener,
                     [&] { textWhenTold = field->text(); });
    field->setText("BIRCH MILL");
    after->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(field->text(), "Birch Mill");
    EXPECT_EQ(textWhenTold, "Birch Mill");
}

// "alder f" is typed in lower case, and the rest of the phrase is proposed in the phrase's own
// case, which here is also lower case. The text is then set to "alder", which is itself a phrase,
// and leaving the field keeps it as it stands.
TEST_F(AutoCompleteFieldTest, ATextThatIsAPhraseKeepsItsCaseWhenALongerPhraseWasFoundLast)
{
    usePhrases({"Alder", "Alder Farm"});
    type("alder f");
    ASSERT_EQ(field->text(), "alder farm") << "typed letters keep the case they were typed in";
    field->setText("alder");
    after->setFocus();
    EXPECT_EQ(field->text(), "alder");
}

// The handler sees each key before the field does. Returning true takes the key, so nothing is
// typed and nothing is proposed.
TEST_F(AutoCompleteFieldTest, TheOwnerSeesEveryKeyFirst)
{
    usePhrases({"Alder Farm"});
    QStringList seen;
    bool take = true;
    field->KeyDownHandler = [&](const QString& key) {
        seen << key;
        return take;
    };
    type("a");
    EXPECT_EQ(seen, QStringList{"a"});
    EXPECT_EQ(field->text(), "") << "the owner took the key";

    take = false;
    // With completion off and the handler passing every key, both letters are typed plainly, and
    // the handler still records each one.
    field->DontAutoComplete = true;
    type("al");
    EXPECT_EQ(seen, QStringList({"a", "a", "l"}));
    EXPECT_EQ(field->text(), "al") << "without completion every key passes";
}

TEST_F(AutoCompleteFieldTest, WithoutCaseCorrectionTheCaseStaysAsTyped)
{
    // Each accepting key gets a fresh setup, because Tab moves focus away from the field and the
    // next script would otherwise go to the wrong widget.
    const QString accepting[] = {QString(kTabKey), QString(kReturnKey), QString(kEnterKey)};
    for (const QString& key : accepting) {
        usePhrases({"Alder Farm"});
        field->DontCorrectCase = true;
        field->setFocus();
        field->setText(QString());
        type("ALDER FARM" + key);
        EXPECT_EQ(field->text(), "ALDER FARM");
    }
    field->setFocus();
    field->setText("alder farm");
    after->setFocus();
    EXPECT_EQ(field->text(), "alder farm");
}

// No phrases are set here, so the field neither proposes text nor corrects case on leaving.
TEST_F(AutoCompleteFieldTest, WithoutASourceItIsAPlainField)
{
    type("al");
    EXPECT_EQ(field->text(), "al");
    after->setFocus();
    EXPECT_EQ(field->text(), "al");
}

// The proposal is part of a single TextChange, so the owner sees the text with the proposal
// already in it.
TEST_F(AutoCompleteFieldTest, ACompletionIsATextChangeForTheOwner)
{
    usePhrases({"Alder Farm"});
    QStringList texts;
    QObject listener; // disconnects before texts goes
    QObject::connect(field, &KXEditField::TextChange, &listener, [&] { texts << field->text(); });
    type("a");
    EXPECT_EQ(texts, QStringList{"alder Farm"});
}
