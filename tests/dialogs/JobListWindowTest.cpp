#include "dialogs/JobListWindow.h"
#include "DialogTest.h"
#include "controls/NSListBox.h"
#include "dialogs/JobDeleteWindow.h"
#include "fields/KXEditField.h"
#include "fields/KXEditFormatField.h"
#include "fields/StoredTextArea.h"
#include "platform/FileFaults.h"
#include "platform/Format.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidgetItem>
#include <memory>

namespace {

// The job list window on a data file, shown as a window of its own; the tests work it with
// real clicks and keys.
class JobListWindowTest : public DialogTest
{
protected:
    // "Garden" (15.00, with notes), "Kitchen" (18.50, disabled, two entries) and "Roof"
    // (22.00, overtime past 8 hours a day at double pay, weeks from Sunday).
    void addRecords() override
    {
        auto garden = doc->NewJob();
        garden->Label = "Garden";
        garden->Description = "Front and back";
        garden->LastRate = 15;
        ASSERT_TRUE(garden->DoCommit());
        auto kitchen = doc->NewJob();
        kitchen->Label = "Kitchen";
        kitchen->LastRate = 18.5;
        kitchen->Disabled = true;
        ASSERT_TRUE(kitchen->DoCommit());
        auto roof = doc->NewJob();
        roof->Label = "Roof";
        roof->LastRate = 22;
        roof->CalculateOvertime = true;
        roof->OvertimeExceed = 8;
        roof->OvertimeMultiplier = 2;
        roof->OvertimeHourlyUnit = true;
        roof->FirstDayOfWeek = 1;
        ASSERT_TRUE(roof->DoCommit());
        for (int day = 1; day <= 2; ++day) {
            storedEntry(*doc, kitchen->ID(), Date(2024, 3, day, 8), Date(2024, 3, day, 9));
            storedEntry(*doc, garden->ID(), Date(2024, 3, day, 10), Date(2024, 3, day, 11));
        }
    }

    void openWindow(int64_t jobID = -1)
    {
        window = std::make_unique<JobListWindow>(&mainWindow);
        window->setup(doc->GetJobList(), jobID);
        window->show();
        ASSERT_TRUE(activate(window.get()));
    }

    int64_t idOf(const QString& label) { return doc->GetJobList()->jobByLabelMatch(label)->ID(); }

    QTreeWidgetItem* row(int i) { return window->JobList->topLevelItem(i); }
    QStringList rows()
    {
        QStringList texts;
        for (int i = 0; i < window->JobList->topLevelItemCount(); ++i) {
            texts << row(i)->text(0) + (row(i)->checkState(0) == Qt::Checked ? " on" : " off");
        }
        return texts;
    }

    void clickRow(int i)
    {
        const QRect r = window->JobList->visualItemRect(row(i));
        QTest::mouseClick(window->JobList->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(r.right() - 20, r.center().y()));
    }
    void clickCheckBox(int i)
    {
        NSListBox* list = window->JobList;
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualItemRect(row(i));
        option.features =
            QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = row(i)->text(0);
        option.widget = list;
        const QRect box =
            list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        ASSERT_TRUE(box.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }

    // The jobs as "label rate on|off" in list order.
    static QStringList jobsOf(const HVNDocumentPtr& d)
    {
        QStringList jobs;
        const HVNJobListPtr list = d->GetJobList();
        for (const auto& job : list->Item) {
            jobs << job->Label + " " + Format(job->LastRate, "0.00") +
                        (job->Disabled ? " off" : " on");
        }
        return jobs;
    }
    static int entriesOf(const HVNDocumentPtr& d, int64_t job)
    {
        int count = 0;
        d->TableOf("TIME")->blocks.ForEach([&](const int64_t&, const HVNBlockPtr& b) {
            count += std::static_pointer_cast<HVNTimeCard>(b)->Job == job;
        });
        return count;
    }

    // Deletes the selected job through the deletion window, answering it with `caption`.
    void deleteSelected(const char* caption)
    {
        modal.then([caption](QDialog& w) {
            auto& deletion = static_cast<JobDeleteWindow&>(w);
            click(QLatin1String(caption) == "Cancel" ? deletion.PushButton2 : deletion.PushButton1);
        });
        click(window->RemoveJobBtn);
    }

    // The stored jobs, and the rows that show them.
    const QStringList stored{"Garden 15.00 on", "Kitchen 18.50 off", "Roof 22.00 on"};
    const QStringList storedRows{"Garden on", "Kitchen off", "Roof on"};
    std::unique_ptr<JobListWindow> window;
};

class EmptyJobListWindowTest : public JobListWindowTest
{
protected:
    void addRecords() override {}
};

} // namespace

TEST_F(JobListWindowTest, LooksAsLaidOut)
{
    openWindow();
    EXPECT_EQ(window->windowTitle(), "Job List");
    EXPECT_EQ(window->size(), QSize(539, 343));
    EXPECT_EQ(window->WindowLabel->text(), "Select a job and edit the options.");
    EXPECT_EQ(window->JobList->geometry(), QRect(20, 44, 184, 247));
    EXPECT_EQ(window->AddJobBtn->text(), "New");
    EXPECT_EQ(window->RemoveJobBtn->text(), "Delete");
    EXPECT_EQ(window->PushButton2->text(), "Cancel");
    EXPECT_EQ(window->PushButton1->text(), "Save");
    EXPECT_TRUE(window->PushButton1->isDefault());
    EXPECT_EQ(window->PushButton1->geometry(), QRect(439, 303, 80, 20));
    // The fields lie in the panel, which starts at 207 across.
    EXPECT_EQ(window->EditJobLabel->mapTo(window.get(), QPoint(0, 0)), QPoint(302, 44));
    EXPECT_EQ(window->EditPayRate->mapTo(window.get(), QPoint(0, 0)), QPoint(427, 224));
    EXPECT_EQ(window->CalcOvertimeBox->text(), "Calculate Overtime");
    EXPECT_EQ(window->StaticText5->text(), "Default Pay Rate:");
}

TEST_F(JobListWindowTest, OpeningSelectsTheJobAskedForOrTheFirst)
{
    const struct
    {
        const char* what;
        int64_t job;
        int row;
        const char* label;
        const char* rate;
        bool overtime;
    } cases[] = {
        {"from Edit Jobs", -1, 0, "Garden", "$15.00", false},
        {"a listed job", idOf("Roof"), 2, "Roof", "$22.00", true},
        {"a disabled job", idOf("Kitchen"), 1, "Kitchen", "$18.50", false},
        {"no such job", 4711, 0, "Garden", "$15.00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openWindow(c.job);
        EXPECT_EQ(rows(), storedRows);
        EXPECT_EQ(window->JobList->ListIndex(), c.row);
        EXPECT_EQ(window->EditJobLabel->text(), c.label);
        EXPECT_EQ(window->EditPayRate->text(), c.rate);
        EXPECT_EQ(window->CalcOvertimeBox->isChecked(), c.overtime);
        EXPECT_TRUE(window->RemoveJobBtn->isEnabled());
        EXPECT_TRUE(window->OptionPanel->isEnabled());
    }
    EXPECT_EQ(window->EditJobNote->toPlainText(), "Front and back");
}

TEST_F(EmptyJobListWindowTest, WithoutJobsOnlyNewSaveAndCancelWork)
{
    openWindow();
    EXPECT_EQ(window->JobList->topLevelItemCount(), 0);
    EXPECT_EQ(window->JobList->ListIndex(), -1);
    EXPECT_FALSE(window->RemoveJobBtn->isEnabled());
    EXPECT_FALSE(window->OptionPanel->isEnabled());
    EXPECT_FALSE(window->EditJobLabel->isEnabled());
    EXPECT_EQ(window->EditJobLabel->text(), "");
    EXPECT_EQ(window->EditPayRate->text(), "");

    // "New" writes a job at once and selects it, its label ready to be typed over.
    click(window->AddJobBtn);
    EXPECT_EQ(rows(), QStringList{"Untitled Job on"});
    EXPECT_EQ(window->JobList->ListIndex(), 0);
    EXPECT_TRUE(window->EditJobLabel->hasFocus());
    EXPECT_EQ(window->EditJobLabel->selectedText(), "Untitled Job");
    QTest::keyClicks(window->EditJobLabel, "Porch");
    click(window->PushButton1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);

    const HVNJobPtr job = reread()->GetJobList()->Item.at(0);
    EXPECT_EQ(job->Label, "Porch");
    // A new job's overtime settings: 40 hours a week at time and a half, weeks from Monday.
    EXPECT_EQ(job->OvertimeExceed, 40.0f);
    EXPECT_EQ(job->OvertimeMultiplier, 1.5f);
    EXPECT_FALSE(job->OvertimeHourlyUnit);
    EXPECT_EQ(job->FirstDayOfWeek, 2);
    EXPECT_FALSE(job->CalculateOvertime);
    EXPECT_EQ(job->LastRate, 0);
}

TEST_F(EmptyJobListWindowTest, CancelWithoutJobsWritesNothing)
{
    const QByteArray before = bytes();
    openWindow();
    click(window->PushButton2);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(bytes(), before);
}

TEST_F(JobListWindowTest, TheListFollowsTheTypedLabel)
{
    openWindow(idOf("Roof"));
    typeOver(window->EditJobLabel, "");
    EXPECT_EQ(row(2)->text(0), "");
    const QString typed = "Roof and Gutters";
    for (qsizetype i = 0; i < typed.size(); ++i) {
        QTest::keyClick(window->EditJobLabel, typed.at(i).toLatin1());
        EXPECT_EQ(row(2)->text(0), typed.left(i + 1));
    }
    EXPECT_EQ(doc->GetJobList()->Item[2]->Label, typed);
    EXPECT_EQ(row(2)->checkState(0), Qt::Checked);
}

TEST_F(JobListWindowTest, CheckBoxesActOnTheirOwnRowWithoutSelectingIt)
{
    openWindow();
    clickCheckBox(2); // "Roof", not selected
    clickCheckBox(1); // "Kitchen", enabled again
    EXPECT_EQ(window->JobList->ListIndex(), 0);
    EXPECT_EQ(window->EditJobLabel->text(), "Garden");
    EXPECT_EQ(rows(), (QStringList{"Garden on", "Kitchen on", "Roof off"}));
    EXPECT_EQ(jobsOf(doc), (QStringList{"Garden 15.00 on", "Kitchen 18.50 on", "Roof 22.00 off"}));

    // A click beside the box selects the row and leaves its box alone; Space toggles it.
    clickRow(2);
    EXPECT_EQ(window->JobList->ListIndex(), 2);
    EXPECT_EQ(window->EditJobLabel->text(), "Roof");
    EXPECT_EQ(row(2)->checkState(0), Qt::Unchecked);
    QTest::keyClick(window->JobList, Qt::Key_Space);
    EXPECT_EQ(rows(), (QStringList{"Garden on", "Kitchen on", "Roof on"}));
    EXPECT_FALSE(doc->GetJobList()->Item[2]->Disabled);
}

// "Cancel" (or Escape) gives every listed job its stored values back; "New" and "Delete"
// wrote at once and stay.
TEST_F(JobListWindowTest, CancelRollsBackWhatSaveWouldHaveWritten)
{
    const struct
    {
        const char* what;
        std::function<void()> edit;
        Qt::Key closeWith;
        QStringList afterwards;
    } cases[] = {
        {"rename", [this] { typeOver(window->EditJobLabel, "Shed"); }, Qt::Key_unknown, stored},
        {"re-price",
         [this] {
             clickRow(2);
             typeOver(window->EditPayRate, "30");
         },
         Qt::Key_unknown, stored},
        {"disable and enable",
         [this] {
             clickCheckBox(0);
             clickCheckBox(1);
         },
         Qt::Key_Escape, stored},
        {"new job",
         [this] {
             click(window->AddJobBtn);
             QTest::keyClicks(window->EditJobLabel, "Porch");
             typeOver(window->EditPayRate, "9");
         },
         Qt::Key_unknown, stored + QStringList{"Untitled Job 0.00 on"}},
        {"deletion",
         [this] {
             clickRow(1);
             deleteSelected("Delete Job");
             typeOver(window->EditJobLabel, "Yard");
         },
         Qt::Key_Escape, QStringList{"Garden 15.00 on", "Roof 22.00 on"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc = reread();
        const int64_t kitchen = idOf("Kitchen");
        openWindow();
        c.edit();
        if (c.closeWith == Qt::Key_unknown) {
            click(window->PushButton2);
        } else {
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : window.get(), c.closeWith);
        }
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Rejected);
        // The records themselves are back as stored.
        EXPECT_EQ(jobsOf(doc), c.afterwards);
        const HVNDocumentPtr fresh = reread();
        EXPECT_EQ(jobsOf(fresh), c.afterwards);
        EXPECT_EQ(entriesOf(fresh, kitchen), c.afterwards.size() == 2 ? 0 : 2);
        doc = fresh;
        if (c.afterwards.size() > stored.size()) {
            doc->GetJobList()->Item.back()->Delete();
        }
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(JobListWindowTest, SaveWritesEveryEditOfEveryJob)
{
    openWindow();
    typeOver(window->EditJobLabel, "Shed");
    window->EditJobNote->setFocus();
    QTest::keyClick(window->EditJobNote, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(window->EditJobNote, ", and the path");
    clickRow(1);
    clickCheckBox(1);
    typeOver(window->EditPayRate, "20.125");
    // The rate is still being typed when "Save" is pressed: leaving the field stores it.
    QTest::keyClick(window->EditPayRate, Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);

    const HVNDocumentPtr fresh = reread();
    EXPECT_EQ(jobsOf(fresh), (QStringList{"Shed 15.00 on", "Kitchen 20.13 on", "Roof 22.00 on"}));
    EXPECT_EQ(fresh->GetJobList()->Item[0]->Description, "Front and back, and the path");
    EXPECT_EQ(fresh->GetJobList()->Item[1]->LastRate, 20.13);
    EXPECT_TRUE(messages.texts.isEmpty());
}

// The window shows only "Calculate Overtime" of a job's overtime settings; the others keep
// their values whatever is saved.
TEST_F(JobListWindowTest, OvertimeSettingsSurviveSave)
{
    openWindow(idOf("Roof"));
    click(window->CalcOvertimeBox);
    typeOver(window->EditPayRate, "25");
    click(window->PushButton1);

    const HVNJobPtr roof = reread()->GetJobList()->Item[2];
    EXPECT_FALSE(roof->CalculateOvertime);
    EXPECT_EQ(roof->LastRate, 25);
    EXPECT_EQ(roof->OvertimeExceed, 8.0f);
    EXPECT_EQ(roof->OvertimeMultiplier, 2.0f);
    EXPECT_TRUE(roof->OvertimeHourlyUnit);
    EXPECT_EQ(roof->FirstDayOfWeek, 1);
}

// The notes field holds 250 characters, and no more bytes than the job's description keeps
// (254). At its limit it refuses further keys wherever the caret is, and cuts a paste to what
// fits: the text already there is never pushed out.
TEST_F(JobListWindowTest, NotesAtTheirLimitRefuseKeysAndCutPastes)
{
    openWindow();
    QPlainTextEdit* notes = window->EditJobNote;
    QString typed;
    for (int i = 0; i < 251; ++i) {
        typed += QChar(u'a' + i % 26);
    }
    typeOver(notes, typed);
    const QString full = typed.left(250);
    EXPECT_EQ(notes->toPlainText(), full);

    // The caret at the start, then typing.
    QTest::keyClick(notes, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(notes, "XYZ");
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(notes->toPlainText(), full);

    // Ten characters taken off the end make room for ten of a longer paste at the start.
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(notes, Qt::Key_Backspace);
    }
    QGuiApplication::clipboard()->setText("0123456789ABCDEF");
    QTest::keyClick(notes, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    const QString pasted = "0123456789" + full.left(240);
    EXPECT_EQ(notes->toPlainText(), pasted);
    EXPECT_EQ(doc->GetJobList()->Item[0]->Description, pasted);
    // Full, a paste adds nothing.
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(notes->toPlainText(), pasted);

    // Accented letters take two bytes each: 127 of them fill the field; the caret in the
    // middle, a key is refused.
    const QString accented = QString(QChar(0xE9)).repeated(127);
    QGuiApplication::clipboard()->setText(QString(QChar(0xE9)).repeated(130));
    QTest::keyClick(notes, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(notes->toPlainText(), accented);
    QTest::keyClick(notes, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(notes, Qt::Key_Right);
    QTest::keyClick(notes, Qt::Key_B);
    EXPECT_EQ(notes->toPlainText(), accented);

    click(window->PushButton1);
    EXPECT_EQ(reread()->GetJobList()->Item[0]->Description, accented);
}

// A description that the file holds longer than the notes field takes (254 bytes written by
// another program) shows as its first 250 characters, a character outside the Basic
// Multilingual Plane counting as one, and "Save" stores what is shown: the field, the job and
// the file agree, at once and after a reopen.
TEST_F(JobListWindowTest, ADescriptionLongerThanTheNotesFieldIsShownAndSavedCut)
{
    const QString a = "a", e = QString(QChar(0xE9));
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const struct
    {
        const char* what;
        QString stored;
        QString shown;
    } cases[] = {
        {"254 ASCII characters", a.repeated(254), a.repeated(250)},
        {"250 ASCII characters", a.repeated(250), a.repeated(250)},
        {"accented letters past the 250th", a.repeated(248) + e.repeated(3),
         a.repeated(248) + e.repeated(2)},
        {"a four-byte character as the 250th", a.repeated(249) + smile + "b",
         a.repeated(249) + smile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HVNJobPtr roof = doc->GetJobList()->Item[2];
        roof->Description = c.stored;
        ASSERT_TRUE(roof->DoCommit());
        doc = reread();
        ASSERT_EQ(doc->GetJobList()->Item[2]->Description, c.stored);

        // "Edit Jobs...", then the job's row.
        openWindow();
        clickRow(2);
        EXPECT_EQ(window->EditJobNote->toPlainText(), c.shown);
        EXPECT_EQ(doc->GetJobList()->Item[2]->Description, c.shown);
        click(window->PushButton1);
        EXPECT_FALSE(window->isVisible());

        doc = reread();
        EXPECT_EQ(doc->GetJobList()->Item[2]->Description, c.shown);
        openWindow(idOf("Roof"));
        EXPECT_EQ(window->EditJobNote->toPlainText(), c.shown);
        click(window->PushButton2);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(JobListWindowTest, DeletingJobs)
{
    openWindow(idOf("Kitchen"));
    // Cancelled: the job and the selection stay.
    deleteSelected("Cancel");
    EXPECT_EQ(rows(), storedRows);
    EXPECT_EQ(window->JobList->ListIndex(), 1);

    // Deleted, down to the last job: the list empties and nothing is selected.
    for (const char* left : {"Garden on|Roof on", "Roof on", ""}) {
        deleteSelected("Delete Job");
        EXPECT_EQ(rows().join('|'), left);
        EXPECT_EQ(window->JobList->ListIndex(), rows().isEmpty() ? -1 : 0);
    }
    EXPECT_FALSE(window->RemoveJobBtn->isEnabled());
    EXPECT_FALSE(window->OptionPanel->isEnabled());
    EXPECT_EQ(window->EditJobLabel->text(), "");
    click(window->PushButton1);
    EXPECT_TRUE(reread()->GetJobList()->Item.empty());
}

TEST_F(JobListWindowTest, DeletionThatFailsLeavesTheJobListed)
{
    const int64_t kitchen = idOf("Kitchen");
    openWindow(kitchen);
    {
        // The kitchen's second entry lies beyond what can be written.
        std::vector<int64_t> pointers;
        doc->TableOf("TIME")->blocks.ForEach([&](const int64_t&, const HVNBlockPtr& b) {
            if (std::static_pointer_cast<HVNTimeCard>(b)->Job == kitchen) {
                pointers.push_back(b->Pointer);
            }
        });
        FileSizeLimit full(static_cast<rlim_t>(pointers.at(1)));
        deleteSelected("Delete Job");
    }
    EXPECT_EQ(messages.texts, QStringList{"Couldn't write to file " + file().NativePath()});
    EXPECT_EQ(rows(), storedRows);
    EXPECT_EQ(window->JobList->ListIndex(), 1);
    EXPECT_EQ(entriesOf(doc, kitchen), 1);
}

// A "Save" whose writing fails keeps the window open with the edits, so that nothing the
// user typed is lost.
TEST_F(JobListWindowTest, SaveThatCannotWriteKeepsTheWindowAndTheEdits)
{
    openWindow();
    typeOver(window->EditJobLabel, "Shed");
    {
        FileSizeLimit full(264);
        click(window->PushButton1);
    }
    EXPECT_EQ(messages.texts, QStringList{"Couldn't write to file " + file().NativePath()});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->EditJobLabel->text(), "Shed");
    EXPECT_EQ(row(0)->text(0), "Shed");

    click(window->PushButton1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(jobsOf(reread())[0], "Shed 15.00 on");
}

// "Save" writes every job, however many, with one flush to the disk at its end; a flush that
// fails stops the save like a failed write does.
TEST_F(JobListWindowTest, SaveFlushesOnceForAllTheJobs)
{
    openWindow();
    typeOver(window->EditJobLabel, "Shed");
    {
        FileFaults::Scope count({.failAt = 0, .only = FileFaults::Call::Sync});
        click(window->PushButton1);
        EXPECT_EQ(FileFaults::Calls(), 1);
    }
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(jobsOf(reread()),
              (QStringList{"Shed 15.00 on", "Kitchen 18.50 off", "Roof 22.00 on"}));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(JobListWindowTest, SaveWhoseFlushFailsKeepsTheWindowAndTheEdits)
{
    openWindow();
    typeOver(window->EditJobLabel, "Shed");
    {
        FileFaults::Scope fail({.failAt = 1, .error = EIO, .only = FileFaults::Call::Sync});
        click(window->PushButton1);
    }
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("Couldn't write to file " + file().NativePath()));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->EditJobLabel->text(), "Shed");
    EXPECT_EQ(row(0)->text(0), "Shed");
}

// The main window's way in: a fresh window shown modally within it, closed by "Save".
TEST_F(JobListWindowTest, ShownWithinTheMainWindow)
{
    modal.then([](QDialog& w) {
        auto& list = static_cast<JobListWindow&>(w);
        typeOver(list.EditJobLabel, "Shed");
        QTest::keyClick(list.EditJobLabel, Qt::Key_Return);
    });
    JobListWindow list;
    list.setup(doc->GetJobList(), -1);
    ShowModal::Within(list, &mainWindow);
    EXPECT_EQ(modal.shown, QStringList{"Job List"});
    EXPECT_EQ(jobsOf(reread())[0], "Shed 15.00 on");
}
