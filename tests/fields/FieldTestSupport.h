#pragma once

#include "fields/KXEditField.h"
#include "fields/KXEditFormatField.h"
#include "platform/Clock.h"
#include "platform/Date.h"
#include "platform/SystemServices.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// A window that notes the keys its fields let through to it (the dialog's default and cancel
// buttons would receive them).
class KeyRecordingWindow : public QWidget
{
public:
    QList<int> keysReceived;

protected:
    void keyPressEvent(QKeyEvent* e) override { keysReceived << e->key(); }
};

// The selection of a field as start and length; an empty selection is (caret, 0).
struct Selection
{
    int start;
    int length;
    friend bool operator==(const Selection& a, const Selection& b)
    {
        return a.start == b.start && a.length == b.length;
    }
    friend void PrintTo(const Selection& s, std::ostream* os)
    {
        *os << "(" << s.start << ", " << s.length << ")";
    }
};

inline Selection selectionOf(const QLineEdit* field)
{
    if (!field->hasSelectedText()) {
        return {field->cursorPosition(), 0};
    }
    return {field->selectionStart(), static_cast<int>(field->selectedText().size())};
}

// A shown, active window holding a plain field before and after a format field, so that the
// focus can move in and out by Tab; with the keyboard, beep and clock replaced. The clock
// stands at Thursday, March 7, 2024, 09:07:00.
class FieldTest : public ::testing::Test
{
protected:
    FieldTest()
    {
        window.setGeometry(100, 100, 240, 120);
        before = new KXEditField(&window);
        before->setGeometry(10, 10, 200, 24);
        field = new KXEditFormatField(&window);
        field->setGeometry(10, 44, 200, 24);
        after = new KXEditField(&window);
        after->setGeometry(10, 78, 200, 24);
    }

    void SetUp() override
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Activation focuses the first field; every test starts with none focused.
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
    }

    template<class F> std::shared_ptr<F> install()
    {
        auto formatter = std::make_shared<F>();
        field->setFormatter(formatter);
        return formatter;
    }

    // Moves the focus into the field by Tab from the field before, or by Shift-Tab from the
    // field after.
    void tabIn()
    {
        before->setFocus(Qt::OtherFocusReason);
        press(before, Qt::Key_Tab);
        ASSERT_TRUE(field->hasFocus());
    }
    void backtabIn()
    {
        after->setFocus(Qt::OtherFocusReason);
        shiftTab(after);
        ASSERT_TRUE(field->hasFocus());
    }
    // What the arrows beside the field do.
    void step(int direction)
    {
        if (direction > 0) {
            field->Increment();
        } else {
            field->Decrement();
        }
    }

    // Shows `value` while the focus is elsewhere, then tabs into the field.
    void tabInShowing(const Variant& value)
    {
        after->setFocus();
        ASSERT_TRUE(field->setValue(value));
        tabIn();
    }
    void shiftTab(QWidget* w)
    {
        shift = true;
        QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier);
        shift = false;
    }
    void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(w, key, mods);
    }

    // Types keys into the field: "\t" is Tab, "\b" Backspace, "\n" Enter; other characters
    // are typed as they stand.
    void type(const QString& keys)
    {
        for (const QChar c : keys) {
            if (c == u'\t') {
                press(field, Qt::Key_Tab);
            } else if (c == u'\b') {
                press(field, Qt::Key_Backspace);
            } else if (c == u'\n') {
                press(field, Qt::Key_Enter);
            } else {
                QTest::keyClick(field, c.toLatin1());
            }
        }
    }

    // The x coordinate in the middle of the character at `position` of the field's text.
    int xOfPosition(int position)
    {
        const int middle = field->height() / 2;
        int first = -1, last = -1;
        for (int x = 0; x < field->width(); ++x) {
            if (field->cursorPositionAt(QPoint(x, middle)) == position) {
                if (first < 0) {
                    first = x;
                }
                last = x;
            }
        }
        EXPECT_GE(first, 0) << "no column for position " << position;
        return (first + last) / 2;
    }
    void clickAt(int position)
    {
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(xOfPosition(position), 3));
    }

    bool shift = false;
    int beeps = 0;
    ScopedSeam<Keyboard::Service> keyboard{
        [this](Keyboard::Key key) { return key == Keyboard::ShiftKey && shift; }};
    ScopedSeam<Beep::Service> beep{[this] { ++beeps; }};
    ScopedClock clock{Date(2024, 3, 7, 9, 7, 0).TotalSeconds()};

    KeyRecordingWindow window;
    KXEditField* before;
    KXEditFormatField* field;
    KXEditField* after;
};

// Collects the menu items a field enables or disables.
struct MenuStates
{
    std::map<QString, bool> enabled;
    KXEditField::MenuEnabler enabler()
    {
        return [this](const QString& name, bool on) { enabled[name] = on; };
    }
};
