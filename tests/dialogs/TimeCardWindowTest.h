#pragma once

// The time-entry editor on a real data file, opened the way the main window opens it: a
// result block of six zero bytes, the owner, editTimeCard, then shown modally within the
// owner through the ShowModal seam, whose test handler shows the window, lets the test drive
// it with real key and mouse events, and returns.

#include "controls/HVNJobBevelButtonMenu.h"
#include "controls/SearchableMenu.h"
#include "dialogs/TimeCardWindow.h"
#include "fields/KXAutoCompleteEditField.h"
#include "fields/KXAutoCompleteList.h"
#include "fields/KXEditFormatField.h"
#include "platform/SystemServices.h"
#include "platform/widgets/MenuHandlers.h"
#include "platform/widgets/ModalWindows.h"
#include "platform/widgets/UpDownArrows.h"
#include "store/HVNDocumentManager.h"
#include "support/DataFileTest.h"
#include "support/PaletteSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

class TimeCardWindowTest : public DataFileTest
{
protected:
    struct Outcome
    {
        bool closed = false;
        int byte0 = -1;        // the cancelled flag the opener reads
        QByteArray otherBytes; // bytes 1 to 5, never written by the editor
    };

    void SetUp() override
    {
        document = open();
        owner.setGeometry(100, 100, 560, 480);
        owner.show();
    }

    // Opens the editor on `card`; `drive` runs while it is shown. Answers how it ended.
    Outcome exchange(const HVNTimeCardPtr& card, const std::function<void(TimeCardWindow&)>& drive,
                     bool withBlock = true)
    {
        const MemoryBlockPtr block = HVNDocumentManager::HVNNewMemoryBlock(6);
        TimeCardWindow editor;
        editor.Owner = &owner;
        if (withBlock) {
            editor.CancelClicked = block;
        }
        editor.editTimeCard(card);
        Outcome outcome;
        ScopedSeam<ShowModal::Service> modal([&](QDialog& window, QWidget* parent) {
            EXPECT_EQ(parent, &owner);
            window.show();
            window.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            drive(editor);
            outcome.closed = !window.isVisible();
        });
        ShowModal::Within(editor, &owner);
        outcome.byte0 = block->UInt8Value(0);
        outcome.otherBytes = block->StringValue(1, 5);
        if (outcome.closed) {
            // Closing let go of everything the opener handed in.
            EXPECT_EQ(editor.Owner, nullptr);
            EXPECT_EQ(editor.CancelClicked, nullptr);
        }
        return outcome;
    }

    // A new entry as the main window makes one: dated `day` at the record's default hours,
    // for `job` (-1: no job chosen).
    HVNTimeCardPtr newEntry(int64_t job, const Date& day = Date(2024, 3, 15))
    {
        auto card = document->NewTimeCard();
        card->Job = job;
        card->StartTime = Date(day.Year(), day.Month(), day.Day(), card->StartTime.Hour(),
                               card->StartTime.Minute());
        card->EndTime =
            Date(day.Year(), day.Month(), day.Day(), card->EndTime.Hour(), card->EndTime.Minute());
        return card;
    }

    // A stored job with remembered values and, optionally, overtime.
    HVNJobPtr jobWith(const QString& label, double rate, const Date& start, const Date& end,
                      int64_t unpaid, bool overtime = false)
    {
        auto job = document->NewJob();
        job->Label = label;
        job->LastRate = rate;
        job->LastStart = start;
        job->LastEnd = end;
        job->LastUnpaid = unpaid;
        job->CalculateOvertime = overtime;
        EXPECT_TRUE(job->DoCommit());
        return job;
    }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Opens the job menu with a click and chooses a row with the arrow keys and Return.
    static void chooseJobRow(TimeCardWindow& e, int row)
    {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            shown = popup == e.JobMenu()->Menu();
            if (!popup) {
                return;
            }
            for (int i = 0; i <= row; ++i) {
                QTest::keyClick(popup, Qt::Key_Down);
            }
            QTest::keyClick(popup, Qt::Key_Return);
        });
        QTest::mouseClick(e.JobMenu(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(shown);
        // The offscreen platform leaves no window active once the menu has gone.
        e.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&e));
    }
    static void typeInto(QWidget* w, const QString& text)
    {
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w, text);
    }
    // Empties a plain or completing field as a user would: select all, Backspace.
    static void clear(QLineEdit* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Backspace);
    }
    static bool rowShown(TimeCardWindow& e)
    {
        return !e.OvertimeLabel()->isHidden() && !e.EditOvertime()->isHidden() &&
               !e.OvertimeArrows()->isHidden() && !e.OvertimeRateLabel()->isHidden() &&
               !e.OTMultiplierMenu()->isHidden();
    }
    static bool rowHidden(TimeCardWindow& e)
    {
        return e.OvertimeLabel()->isHidden() && e.EditOvertime()->isHidden() &&
               e.OvertimeArrows()->isHidden() && e.OvertimeRateLabel()->isHidden() &&
               e.OTMultiplierMenu()->isHidden();
    }

    int beeps = 0;
    ScopedSeam<Beep::Service> beep{[this] { ++beeps; }};
    ScopedSeam<Keyboard::Service> keyboard{[](Keyboard::Key) { return false; }};
    HVNDocumentPtr document;
    QWidget owner;
};
