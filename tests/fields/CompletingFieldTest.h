#pragma once

#include "FieldTestSupport.h"
#include "fields/KXAutoCompleteEditField.h"
#include "fields/KXAutoCompleteList.h"

// A shown, active window holding a completing field, with the focus in it, and a plain field
// below to which the focus can go; the beep is counted.
class CompletingFieldTest : public ::testing::Test
{
protected:
    CompletingFieldTest()
    {
        window.setGeometry(100, 100, 300, 260);
        field = new KXAutoCompleteEditField(&window);
        field->setGeometry(20, 30, 210, 22);
        after = new KXEditField(&window);
        after->setGeometry(20, 220, 200, 22);
    }

    void SetUp() override
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::TabFocusReason);
    }

    // Makes the field complete from these phrases, in this order.
    std::shared_ptr<KXAutoCompleteList> usePhrases(const QStringList& phrases)
    {
        auto list = std::make_shared<KXAutoCompleteList>();
        for (const QString& p : phrases) {
            list->addPhrase(p);
        }
        field->setDataSource(list);
        return list;
    }

    int beeps = 0;
    ScopedSeam<Beep::Service> beep{[this] { ++beeps; }};
    KeyRecordingWindow window;
    KXAutoCompleteEditField* field;
    KXEditField* after;
};
