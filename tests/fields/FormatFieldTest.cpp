#include "FieldTestSupport.h"
#include "fields/KXEditFieldFormatter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

namespace {

// A formatter that writes down every event it receives, in a log shared with the test.
class RecordingFormatter : public KXEditFieldFormatter
{
public:
    // The name prefixes every log entry, so the entries of two formatters sharing one log can be
    // told apart, as in the replacement test.
    RecordingFormatter(QString name, QStringList* log) : mName(std::move(name)), mLog(log) {}

    // Returned from KeyDown: true makes the formatter take the key, so it is not typed into the
    // field; false lets it go on.
    bool takeKeys = true;
    // GetValue returns this without logging, so reading the value leaves no log entry; the test of
    // values expects 42 from it.
    Variant value = Variant(42);

protected:
    void Close() override { note("Close"); }
    void Decrement() override { note("Decrement"); }
    // Disables EditClear so that a test can see this formatter's answer reach the enabler it was
    // given.
    void DoEnableMenuItems(const KXEditField::MenuEnabler& enable) override
    {
        note("DoEnableMenuItems");
        enable("EditClear", false);
    }
    Variant GetValue() override { return value; }
    void GotFocus() override { note("GotFocus"); }
    void Increment() override { note("Increment"); }
    bool KeyDown(const QString& key) override
    {
        // Logs the code of the key's first character, so 'y' appears as 121 and Enter as 3.
        note("KeyDown " + QString::number(key.at(0).unicode()));
        return takeKeys;
    }
    void LostFocus() override { note("LostFocus"); }
    bool MouseDown(int64_t, int64_t) override
    {
        note("MouseDown");
        return true;
    }
    void Open() override { note("Open"); }
    bool SelectAll() override
    {
        note("SelectAll");
        return true;
    }
    bool SetValue(const Variant& v) override
    {
        note("SetValue " + v.StringValue());
        return true;
    }
    void TextChange() override { note("TextChange"); }

private:
    // Writes into the list the fixture owns; each call after that list is gone would write into
    // freed memory, hence the teardown.
    void note(const QString& what) { mLog->append(mName + " " + what); }

    QString mName;
    QStringList* mLog;
};

class FormatFieldTest : public FieldTest
{
protected:
    // The formatters write into the log: close them while it lives.
    void TearDown() override { field->clearFormatter(); }

    // Each formatter made here shares the fixture's single log, so calls to several formatters
    // show up in one ordered list.
    std::shared_ptr<RecordingFormatter> make(const char* name)
    {
        return std::make_shared<RecordingFormatter>(name, &log);
    }
    QStringList log;
};

} // namespace

// Installing runs Open once, sets Owner, and leaves Return allowed and Enter not; installing the
// same object again must not run Close and Open.
TEST_F(FormatFieldTest, InstallingTheSameFormatterAgainDoesNothing)
{
    auto a = make("a");
    field->setFormatter(a);
    EXPECT_EQ(log, QStringList{"a Open"});
    EXPECT_EQ(a->Owner, field);
    EXPECT_TRUE(a->AlwaysAllowReturnKey);
    EXPECT_FALSE(a->AlwaysAllowEnterKey);

    log.clear();
    field->setFormatter(a);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(field->Formatter(), a);
}

// The old formatter is closed and loses its Owner before the new one opens; a second
// clearFormatter finds nothing to close and adds no entry.
TEST_F(FormatFieldTest, ReplacingAFormatterClosesTheOldOneFirst)
{
    auto a = make("a");
    auto b = make("b");
    field->setFormatter(a);
    log.clear();
    field->setFormatter(b);
    EXPECT_EQ(log, QStringList({"a Close", "b Open"}));
    EXPECT_EQ(a->Owner, nullptr);
    EXPECT_EQ(b->Owner, field);

    log.clear();
    field->clearFormatter();
    EXPECT_EQ(log, QStringList{"b Close"});
    EXPECT_EQ(field->Formatter(), nullptr);
    field->clearFormatter();
    EXPECT_EQ(log, QStringList{"b Close"});
}

TEST_F(FormatFieldTest, ValuesAndStepsGoToTheFormatter)
{
    auto a = make("a");
    field->setFormatter(a);
    log.clear();
    EXPECT_EQ(field->getValue().Int64Value(), 42);
    EXPECT_TRUE(field->setValue(Variant(7)));
    field->Increment();
    field->Decrement();
    EXPECT_EQ(log, QStringList({"a SetValue 7", "a Increment", "a Decrement"}));
}

// With no formatter the value is nil, setting one fails, and the steps do nothing, yet the field
// still edits like a plain one.
TEST_F(FormatFieldTest, WithoutAFormatterTheFieldHasNoValue)
{
    EXPECT_TRUE(field->getValue().isNil());
    EXPECT_FALSE(field->setValue(Variant(7)));
    field->Increment();
    field->Decrement();
    // Keys are typed and Select All selects the text.
    tabIn();
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(field->text(), "ab");
    field->SelectAll();
    EXPECT_EQ(selectionOf(field), (Selection{0, 2}));
}

// The window's handler returns true for 'x', so the formatter never hears of it; with false, 'y'
// reaches the formatter, which takes it.
TEST_F(FormatFieldTest, TheWindowSeesKeysFirst)
{
    auto a = make("a");
    field->setFormatter(a);
    bool windowTakes = true;
    QStringList windowKeys;
    field->KeyDownHandler = [&](const QString& key) {
        windowKeys << key;
        return windowTakes;
    };
    tabIn();
    log.clear();
    QTest::keyClick(field, 'x');
    EXPECT_EQ(windowKeys, QStringList{"x"});
    EXPECT_TRUE(log.isEmpty());

    windowTakes = false;
    QTest::keyClick(field, 'y');
    EXPECT_EQ(log, QStringList{"a KeyDown 121"});
    EXPECT_EQ(field->text(), ""); // the formatter took it
}

// Escape and Return pass to the window without a KeyDown, because Return is always allowed; Enter
// goes to the formatter until AlwaysAllowEnterKey is set.
TEST_F(FormatFieldTest, EscapeAndReturnPassTheFormatter)
{
    auto a = make("a");
    field->setFormatter(a);
    tabIn();
    log.clear();
    press(field, Qt::Key_Escape);
    press(field, Qt::Key_Return);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(window.keysReceived, QList<int>({Qt::Key_Escape, Qt::Key_Return}));

    // Enter reaches the formatter unless it lets Enter pass.
    press(field, Qt::Key_Enter);
    EXPECT_EQ(log, QStringList{"a KeyDown 3"});
    a->AlwaysAllowEnterKey = true;
    press(field, Qt::Key_Enter);
    EXPECT_EQ(log, QStringList{"a KeyDown 3"});
    EXPECT_EQ(window.keysReceived.last(), Qt::Key_Enter);
}

// takeKeys is false so that a refusal of Ctrl+V cannot come from the formatter swallowing it. Each
// pass resets beeps, and the menu action and the shortcut each beep once, giving 2. After the loop
// formatter a is installed, and the context menu's Paste replaces all three selected characters
// with the clipboard's text.
TEST_F(FormatFieldTest, PasteFromTheEditMenuIsRefused)
{
    QGuiApplication::clipboard()->setText("zzz");
    tabIn();
    for (bool withFormatter : {false, true}) {
        SCOPED_TRACE(withFormatter);
        auto a = make("a");
        a->takeKeys = false;
        field->setFormatter(withFormatter ? a : nullptr);
        field->setText("abc");
        beeps = 0;
        EXPECT_TRUE(field->EditPaste_Action());
        press(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(beeps, 2);
        EXPECT_EQ(field->text(), "abc");
    }
    // The context menu's Paste acts on the text.
    field->SelectRange(0, 3);
    QAction paste("Paste");
    field->ContextualMenuAction(&paste);
    EXPECT_EQ(field->text(), "zzz");
}

// One typed key gives exactly one TextChanged, and moving the focus to the field after gives one
// LostFocus.
TEST_F(FormatFieldTest, TheWindowHearsOfChangesAndFocusLossWithoutAFormatter)
{
    QSignalSpy changed(field, &KXEditFormatField::TextChanged);
    QSignalSpy lost(field, &KXEditFormatField::LostFocus);
    QSignalSpy gained(field, &KXEditFormatField::GotFocus);
    tabIn();
    QTest::keyClick(field, 'a');
    after->setFocus();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(lost.count(), 1);
    // The field handles its focus itself: no GotFocus reaches the window.
    EXPECT_EQ(gained.count(), 0);
}

// The three setText calls yield a single TextChange: neither repeating "abc" nor turning it into
// "ABC" counts as another. In each pair the formatter's entry comes before the window's.
TEST_F(FormatFieldTest, TheFormatterHearsFirstAndOnlyRealChanges)
{
    auto a = make("a");
    field->setFormatter(a);
    QObject::connect(field, &KXEditFormatField::TextChanged, [&] { log << "window TextChanged"; });
    QObject::connect(field, &KXEditFormatField::LostFocus, [&] { log << "window LostFocus"; });
    tabIn();
    log.clear();
    field->setText("abc");
    field->setText("abc");
    field->setText("ABC");
    after->setFocus();
    EXPECT_EQ(log, QStringList(
                       {"a TextChange", "window TextChanged", "a LostFocus", "window LostFocus"}));
}

// The spy watches the field's own DoEnableMenuItems signal; it stays at 0 because the formatter
// answered, and the formatter's disabled EditClear shows up in the collected states.
TEST_F(FormatFieldTest, FocusClicksSelectAllAndMenusGoToTheFormatter)
{
    auto a = make("a");
    field->setFormatter(a);
    QSignalSpy selectAll(field, &KXEditField::DoEnableMenuItems);
    log.clear();
    tabIn();
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    field->SelectAll();
    MenuStates menu;
    field->EnableMenuItems(menu.enabler());
    EXPECT_EQ(log,
              QStringList({"a GotFocus", "a MouseDown", "a SelectAll", "a DoEnableMenuItems"}));
    EXPECT_EQ(menu.enabled.at("EditClear"), false);
    EXPECT_EQ(selectAll.count(), 0);
}

// show, hide and show again emit Open only once, so it marks the first showing; UseTrueTextChange
// is on by default.
TEST_F(FormatFieldTest, OpenIsRaisedWhenTheFieldIsFirstShown)
{
    KXEditFormatField f;
    EXPECT_TRUE(f.UseTrueTextChange);
    QSignalSpy opened(&f, &KXEditFormatField::Open);
    f.show();
    f.hide();
    f.show();
    EXPECT_EQ(opened.count(), 1);
}

// Destroying the field at the end of the block closes its formatter and clears Owner, while the
// formatter outlives it through the shared pointer.
TEST_F(FormatFieldTest, AFieldThatGoesClosesItsFormatter)
{
    auto a = make("a");
    {
        KXEditFormatField f;
        f.setFormatter(a);
        log.clear();
    }
    EXPECT_EQ(log, QStringList{"a Close"});
    EXPECT_EQ(a->Owner, nullptr);
}
