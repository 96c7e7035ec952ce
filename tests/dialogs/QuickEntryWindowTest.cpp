#include "dialogs/QuickEntryWindow.h"
#include "DialogTest.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

namespace {

// Quick entry on a data file of two jobs, "Garden" and the disabled "Old Barn", run as the
// main window runs it: DoQuickEntry shows it modally and answers the new entry.
class QuickEntryWindowTest : public DialogTest
{
protected:
    void addRecords() override
    {
        garden = storedJob(*doc, "Garden");
        barn = storedJob(*doc, "Old Barn", true);
    }

    // Runs a quick entry for `job` with the window worked by `driver`; answers the entry.
    HVNTimeCardPtr run(const HVNJobPtr& job, std::function<void(QuickEntryWindow&)> driver)
    {
        modal.then([driver](QDialog& w) { driver(static_cast<QuickEntryWindow&>(w)); });
        QuickEntryWindow window;
        window.setDocument(doc);
        return window.DoQuickEntry(&mainWindow, job);
    }

    // Fills the job, minutes and note fields by typing, as far as given.
    static void fill(QuickEntryWindow& w, const QString& job, const QString& minutes,
                     const QString& note = QString())
    {
        typeOver(w.jobField, job);
        typeOver(w.timeField, minutes);
        typeOver(w.noteField, note);
    }

    static int count(const HVNDocumentPtr& d, const char* type)
    {
        const BlockTablePtr table = d->TableOf(type);
        return table ? static_cast<int>(table->blocks.Count()) : 0;
    }

    HVNJobPtr garden, barn;
};

class EmptyQuickEntryWindowTest : public QuickEntryWindowTest
{
protected:
    void addRecords() override {}
};

} // namespace

TEST_F(QuickEntryWindowTest, LooksAsLaidOutAndOpensWithTheJobGiven)
{
    const struct
    {
        const char* what;
        HVNJobPtr job;
        const char* shown;
    } cases[] = {{"all jobs in the filter", nullptr, ""},
                 {"one job in the filter", garden, "Garden"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HVNTimeCardPtr entry = run(c.job, [&](QuickEntryWindow& w) {
            EXPECT_EQ(w.windowTitle(), "Quick Entry");
            EXPECT_EQ(w.size(), QSize(550, 125));
            EXPECT_EQ(w.jobField->currentText(), c.shown);
            // Every job is offered, disabled ones too.
            QStringList jobs;
            for (int i = 0; i < w.jobField->count(); ++i) {
                jobs << w.jobField->itemText(i);
            }
            EXPECT_EQ(jobs, (QStringList{"Garden", "Old Barn"}));
            QStringList minutes;
            for (int i = 0; i < w.timeField->count(); ++i) {
                minutes << w.timeField->itemText(i);
            }
            EXPECT_EQ(minutes.join(' '), "15 30 45 60 75 90 105 120 135 150");
            EXPECT_EQ(w.timeField->currentText(), "15");
            EXPECT_EQ(w.noteField->text(), "");
            EXPECT_TRUE(w.endingNowOption->isChecked());
            EXPECT_FALSE(w.startingNowOption->isChecked());
            EXPECT_TRUE(w.actionButton->isDefault());
            EXPECT_EQ(w.actionButton->text(), "Save");
            EXPECT_EQ(w.actionButton->geometry(), QRect(450, 85, 80, 20));
            EXPECT_EQ(w.cancelButton->geometry(), QRect(358, 85, 80, 20));
            EXPECT_EQ(w.timeField->geometry(), QRect(173, 38, 100, 20));
            EXPECT_EQ(w.noteField->geometry(), QRect(285, 38, 245, 22));
            EXPECT_EQ(w.StaticText2->text(), "Minutes");
            EXPECT_TRUE(w.jobField->hasFocus());
            // Typing at once replaces the job offered.
            QTest::keyClicks(w.jobField->lineEdit(), "Porch");
            EXPECT_EQ(w.jobField->currentText(), "Porch");
            click(w.cancelButton);
        });
        EXPECT_EQ(entry, nullptr);
    }
}

TEST_F(QuickEntryWindowTest, MinuteStepsByKey)
{
    const struct
    {
        const char* typed;
        Qt::Key key;
        const char* shown;
    } cases[] = {
        {"30", Qt::Key_Equal, "45"}, {"30", Qt::Key_Plus, "45"},     {"30", Qt::Key_Minus, "15"},
        {"15", Qt::Key_Minus, "15"}, {"20", Qt::Key_Minus, "15"},    {"5", Qt::Key_Minus, "15"},
        {"abc", Qt::Key_Plus, "15"}, {"abc", Qt::Key_Minus, "15"},   {"", Qt::Key_Plus, "15"},
        {"7.9", Qt::Key_Plus, "22"}, {"1000", Qt::Key_Plus, "1015"},
    };
    run(nullptr, [&](QuickEntryWindow& w) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + " " + QKeySequence(c.key).toString().toStdString());
            typeOver(w.timeField, c.typed);
            QTest::keyClick(w.timeField, c.key);
            EXPECT_EQ(w.timeField->currentText(), c.shown);
            EXPECT_EQ(w.timeField->lineEdit()->selectedText(), c.shown);
        }
        // Other keys are typed as usual.
        QTest::keyClick(w.timeField, Qt::Key_End);
        QTest::keyClick(w.timeField, Qt::Key_0);
        EXPECT_EQ(w.timeField->currentText(), "10150");
        click(w.cancelButton);
    });
}

// Typed minutes complete in the field itself: no list opens under it, so the click that
// follows reaches what it is aimed at. Keys and clicks go through the window, as the
// desktop's do.
TEST_F(QuickEntryWindowTest, AClickAfterTypedMinutesReachesItsOption)
{
    for (const bool startingNow : {true, false}) {
        SCOPED_TRACE(startingNow ? "starting now" : "ending now");
        const Date now;
        const HVNTimeCardPtr entry = run(garden, [&](QuickEntryWindow& w) {
            QWindow* window = w.windowHandle();
            const auto clickAt = [&](QWidget* control) {
                QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                                  control->mapTo(&w, control->rect().center()));
            };
            // From the other option, so that the click must change it.
            (startingNow ? w.endingNowOption : w.startingNowOption)->setChecked(true);
            clickAt(w.timeField->lineEdit());
            QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(window, Qt::Key_9);
            QTest::keyClick(window, Qt::Key_0);
            EXPECT_EQ(w.timeField->currentText(), "90");
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            clickAt(startingNow ? w.startingNowOption : w.endingNowOption);
            EXPECT_TRUE((startingNow ? w.startingNowOption : w.endingNowOption)->isChecked());
            clickAt(w.actionButton);
        });
        ASSERT_NE(entry, nullptr);
        const double start = startingNow ? now.TotalSeconds() : now.TotalSeconds() - 90 * 60;
        EXPECT_NEAR(entry->StartTime.TotalSeconds(), start, 3);
        EXPECT_EQ(entry->EndTime.TotalSeconds() - entry->StartTime.TotalSeconds(), 90 * 60);
    }
}

// The minutes complete from the rows in the field: the part not typed is proposed selected,
// typing on replaces it, Backspace takes it off.
TEST_F(QuickEntryWindowTest, TypedMinutesCompleteFromTheRowsInTheField)
{
    run(nullptr, [&](QuickEntryWindow& w) {
        QLineEdit* minutes = w.timeField->lineEdit();
        typeOver(w.timeField, "1");
        EXPECT_EQ(minutes->text(), "15");
        EXPECT_EQ(minutes->selectedText(), "5");
        QTest::keyClick(minutes, Qt::Key_2);
        EXPECT_EQ(minutes->text(), "120");
        EXPECT_EQ(minutes->selectedText(), "0");
        QTest::keyClick(minutes, Qt::Key_Backspace);
        EXPECT_EQ(minutes->text(), "12");
        typeOver(w.timeField, "7");
        EXPECT_EQ(minutes->text(), "75");
        QTest::keyClick(minutes, Qt::Key_Period);
        EXPECT_EQ(minutes->text(), "7.");
        // The job field completes the same way from the job labels.
        typeOver(w.jobField, "Ol");
        EXPECT_EQ(w.jobField->currentText(), "Old Barn");
        EXPECT_EQ(w.jobField->lineEdit()->selectedText(), "d Barn");
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        click(w.cancelButton);
    });
}

// Save refuses what it cannot record with one message, keeps the window open as it was and
// writes nothing.
TEST_F(QuickEntryWindowTest, SaveRefusesWhatItCannotRecord)
{
    const QString selectJob = "You must select a job before clicking save.";
    const QString wholeMinutes = "You must enter time in whole minutes.";
    const QString oneMinute = "You must enter at least one minute.";
    const QString tooLong = "The time is too long. Enter fewer minutes.";
    const struct
    {
        const char* job;
        const char* minutes;
        QString message;
    } cases[] = {
        {"", "15", selectJob},
        {"   ", "15", selectJob},
        {"Garden", "abc", wholeMinutes},
        {"Garden", "", wholeMinutes},
        {"Garden", "12 minutes", wholeMinutes},
        {"Garden", "1,5", wholeMinutes},
        {"Garden", "0", oneMinute},
        {"Garden", "0.5", oneMinute},
        {"Garden", "-5", oneMinute},
        {"Garden", "-99999999999999999999", oneMinute},
        // Minutes that no date can hold at the other end.
        {"Garden", "9000000000000000", tooLong},
        {"Garden", "9000000000000000000", tooLong},
        {"Garden", "99999999999999999999", tooLong},
        {"Garden", "1e400", tooLong},
        {"Porch", "1e300", tooLong},
    };
    const QByteArray before = bytes();
    const HVNTimeCardPtr entry = run(nullptr, [&](QuickEntryWindow& w) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.job) + " / " + c.minutes);
            messages.texts.clear();
            typeOver(w.jobField, c.job);
            // "-" is a step key: such a text can only be pasted.
            w.timeField->setEditText(c.minutes);
            typeOver(w.noteField, "a note");
            click(w.actionButton);
            EXPECT_EQ(messages.texts, QStringList{c.message});
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.jobField->currentText(), c.job);
            EXPECT_EQ(w.timeField->currentText(), c.minutes);
            EXPECT_EQ(w.noteField->text(), "a note");
        }
        click(w.cancelButton);
    });
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(bytes(), before);
}

TEST_F(QuickEntryWindowTest, EndingNowAndStartingNow)
{
    const struct
    {
        const char* what;
        Date now;
        bool startingNow;
        const char* minutes;
        Date start, end;
    } cases[] = {
        {"ending now", Date(2024, 5, 14, 14, 37, 42), false, "15", Date(2024, 5, 14, 14, 22, 42),
         Date(2024, 5, 14, 14, 37, 42)},
        {"starting now, into the next day", Date(2024, 5, 14, 23, 0, 10), true, "90",
         Date(2024, 5, 14, 23, 0, 10), Date(2024, 5, 15, 0, 30, 10)},
        {"ending now, from the year before", Date(2024, 1, 1, 0, 10), false, "30",
         Date(2023, 12, 31, 23, 40), Date(2024, 1, 1, 0, 10)},
        {"fractions of a minute dropped", Date(2024, 5, 14, 14, 37, 42), false, " 7.9 ",
         Date(2024, 5, 14, 14, 30, 42), Date(2024, 5, 14, 14, 37, 42)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedClock clock(c.now.TotalSeconds());
        const HVNTimeCardPtr entry = run(garden, [&](QuickEntryWindow& w) {
            typeOver(w.timeField, c.minutes);
            click(c.startingNow ? w.startingNowOption : w.endingNowOption);
            click(w.actionButton);
        });
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->StartTime.SQLDateTime(), c.start.SQLDateTime());
        EXPECT_EQ(entry->EndTime.SQLDateTime(), c.end.SQLDateTime());
        EXPECT_DOUBLE_EQ(entry->totalHours(),
                         (c.end.TotalSeconds() - c.start.TotalSeconds()) / 3600);
        EXPECT_EQ(entry->totalPay(), 0);
        EXPECT_EQ(entry->Job, garden->ID());
        EXPECT_FALSE(entry->isNew);
        const HVNTimeCardPtr stored = reread()->GetTimeCard(entry->ID());
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->StartTime, entry->StartTime);
        EXPECT_EQ(stored->EndTime, entry->EndTime);
        EXPECT_EQ(stored->Rate, 0);
        EXPECT_EQ(stored->Unpaid, 0);
        doc = reread();
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

// A typed label names the first job with that label in any letter case, disabled jobs too; a
// new label makes exactly one job, written before the note and the entry. An empty note field
// makes a note too, which the file keeps as one blank, and the entry refers to it.
TEST_F(QuickEntryWindowTest, TheJobAndTheNoteOfTheEntry)
{
    const struct
    {
        const char* typed;
        const char* note;
        const char* job;
        int newJobs;
        const char* written; // the types of the blocks appended, in order
        const char* stored;  // the note's text as the file reads back
    } cases[] = {
        {"garden", "Weeding", "Garden", 0, "NOTE TIME", "Weeding"},
        {"OLD BARN", "", "Old Barn", 0, "NOTE TIME", " "},
        {"Porch", "Front steps", "Porch", 1, "JOB_ NOTE TIME", "Front steps"},
        {"porch", "", "Porch", 0, "NOTE TIME", " "},
        {"Shed", "", "Shed", 1, "JOB_ NOTE TIME", " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const qsizetype sizeBefore = bytes().size();
        const int jobsBefore = count(doc, "JOB_");
        const int notesBefore = count(doc, "NOTE");
        const HVNTimeCardPtr entry = run(nullptr, [&](QuickEntryWindow& w) {
            fill(w, c.typed, "45", c.note);
            QTest::keyClick(w.noteField, Qt::Key_Return);
        });
        ASSERT_NE(entry, nullptr);
        // The note as the window left it: its text as typed, the entry referring to it.
        const HVNNoteBlockPtr made = doc->GetNoteList()->noteByIDMatch(entry->Note);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Text, c.note);
        const HVNDocumentPtr fresh = reread();
        const HVNTimeCardPtr stored = fresh->GetTimeCard(entry->ID());
        ASSERT_NE(stored, nullptr);
        const HVNJobPtr job = fresh->GetJobList()->jobByIDMatch(stored->Job);
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->Label, c.job);
        EXPECT_EQ(count(fresh, "JOB_"), jobsBefore + c.newJobs);
        EXPECT_EQ(count(fresh, "NOTE"), notesBefore + 1);
        EXPECT_EQ(stored->Note, made->ID());
        const HVNNoteBlockPtr note = fresh->GetNoteList()->noteByIDMatch(stored->Note);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->Text, c.stored);
        QStringList written;
        const QByteArray all = bytes();
        for (qsizetype at = sizeBefore; at < all.size();
             at += testfile::int32At(all, static_cast<int>(at))) {
            written << QString::fromLatin1(testfile::typeAt(all, static_cast<int>(at)));
        }
        EXPECT_EQ(written.join(' '), c.written);
        doc = fresh;
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(QuickEntryWindowTest, CancelAndEscapeWriteNothing)
{
    const QByteArray before = bytes();
    for (const bool byEscape : {false, true}) {
        const HVNTimeCardPtr entry = run(garden, [&](QuickEntryWindow& w) {
            fill(w, "Porch", "30", "Steps");
            if (byEscape) {
                QTest::keyClick(w.noteField, Qt::Key_Escape);
            } else {
                click(w.cancelButton);
            }
        });
        EXPECT_EQ(entry, nullptr);
    }
    EXPECT_EQ(bytes(), before);
    EXPECT_TRUE(messages.texts.isEmpty());
}

// A write that fails leaves the window open and nothing answered; once the file takes writes
// again, "Save" records the entry, with the job it had already written.
TEST_F(QuickEntryWindowTest, SaveThatCannotWriteStaysOpen)
{
    const HVNTimeCardPtr entry = run(nullptr, [&](QuickEntryWindow& w) {
        fill(w, "Porch", "30", "Steps");
        {
            FileSizeLimit full(static_cast<rlim_t>(bytes().size() + 600));
            click(w.actionButton); // the job fits, the note does not
        }
        EXPECT_EQ(messages.texts, QStringList{"Couldn't write to file " + file().NativePath()});
        EXPECT_TRUE(w.isVisible());
        click(w.actionButton);
    });
    ASSERT_NE(entry, nullptr);
    const HVNDocumentPtr fresh = reread();
    EXPECT_EQ(count(fresh, "JOB_"), 3);
    EXPECT_EQ(fresh->GetJobList()->jobByLabelMatch("Porch")->ID(), entry->Job);
    EXPECT_EQ(count(fresh, "TIME"), 1);
}

TEST_F(EmptyQuickEntryWindowTest, TheFirstJobIsMadeByItsLabel)
{
    const HVNTimeCardPtr entry = run(nullptr, [&](QuickEntryWindow& w) {
        EXPECT_EQ(w.jobField->count(), 0);
        fill(w, "Garden", "60");
        click(w.actionButton);
    });
    ASSERT_NE(entry, nullptr);
    const HVNJobListPtr jobs = reread()->GetJobList();
    ASSERT_EQ(jobs->Item.size(), 1u);
    EXPECT_EQ(jobs->Item[0]->Label, "Garden");
    EXPECT_EQ(jobs->Item[0]->ID(), entry->Job);
    EXPECT_DOUBLE_EQ(entry->totalHours(), 1.0);
}
