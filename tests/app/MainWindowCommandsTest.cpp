// The main window's commands on time entries: new entries and their dating, editing in the
// entry editor and the refresh after it, deleting with its confirmation, the time list's
// heading row and context menu, the calendar's context menu, Edit > Delete's enabling, the job
// list and quick entry.
#include "MainWindowCommandsTest.h"

#include "dialogs/JobListWindow.h"
#include "dialogs/QuickEntryWindow.h"
#include "fields/KXEditField.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>

namespace {

TEST_F(MainWindowCommandsTest, DeleteAsksAndFreesTheEntrysBlockOnlyWhenTheUserAgrees)
{
    // Each case picks the command that deletes (the list's "Delete Item" or Edit > Delete) and the
    // answer to the confirmation. All four combinations run in one test, each on a file of its
    // own.
    const struct
    {
        const char* name;
        bool fromContextMenu; // else Edit > Delete
        bool agree;
    } cases[] = {
        {"Edit > Delete, Cancel", false, false},
        {"Edit > Delete, Delete", false, true},
        {"Delete Item, Cancel", true, false},
        {"Delete Item, Delete", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed first, so each case starts from one that it builds itself.
        QFile::remove(path());
        auto doc = open();
        auto garden = job(*doc, "Garden");
        entry(*doc, garden, at(2024, 3, 12, 9), at(2024, 3, 12, 11));
        const HVNTimeCardPtr gone = entry(*doc, garden, at(2024, 3, 13, 9), at(2024, 3, 13, 12));
        // Pointer is the entry's offset in the file; the block type is read there after the
        // delete.
        const int at13 = static_cast<int>(gone->Pointer);
        // The week from 2024-03-10 is shown with seven days selected and the job filter at -1,
        // which is "All Jobs" here.
        saveView(*doc, MainWindow::WeekView, at(2024, 3, 10), 7, -1);
        doc->Close();
        showWindow();
        ASSERT_EQ(listed().size(), 2);
        // Rows follow start time, so row 1 is the entry of the 13th.
        selectRow(1);
        ASSERT_EQ(window->TimeList()->GetSelectedID(), gone->ID());

        // The confirmation is answered with c.agree, and every question asked is recorded.
        ConfirmAnswers confirm(c.agree);
        if (c.fromContextMenu) {
            QMenu* menu = contextClickRow(1);
            ASSERT_TRUE(menu);
            choose(menu, "Delete Item");
        } else {
            MainMenu::instance()->Carry("EditDelete");
        }
        // The delete asks exactly once, whichever command started it.
        ASSERT_EQ(confirm.asked.size(), 1);
        EXPECT_EQ(confirm.asked[0].message, "Are you sure you want to delete this item?");
        EXPECT_EQ(confirm.asked[0].explanation, "This will permanently delete this item.");
        EXPECT_EQ(confirm.asked[0].action, "Delete");
        // Agreed: only the entry of the 12th remains (09:00 to 11:00, so 2.00 hours), no row is
        // selected, and the deleted entry's block is FREE in the file.
        if (c.agree) {
            EXPECT_EQ(listed(), QStringList{"2024-03-12 09:00:00"});
            EXPECT_EQ(window->TimeList()->GetSelectedID(), -1);
            EXPECT_EQ(summary()[1], "Total Hours: 2.00");
            EXPECT_EQ(testfile::typeAt(bytes(), at13), "FREE");
        } else {
            // Refused: both rows and the selection stay, and the block is still of type TIME.
            EXPECT_EQ(listed().size(), 2);
            EXPECT_EQ(window->TimeList()->GetSelectedID(), gone->ID());
            EXPECT_EQ(testfile::typeAt(bytes(), at13), "TIME");
        }
        EXPECT_EQ(window->JobMenu()->currentText(), "Garden");
        EXPECT_TRUE(messages.texts.isEmpty());
        closeWindow();
    }
}

TEST_F(MainWindowCommandsTest, DeleteThatTheFileRefusesLeavesTheListAsTheFileHoldsIt)
{
    auto doc = open();
    auto garden = job(*doc, "Garden");
    const HVNTimeCardPtr kept = entry(*doc, garden, at(2024, 3, 13, 9), at(2024, 3, 13, 12));
    saveView(*doc, MainWindow::DaysView, at(2024, 3, 13), 1, -1);
    doc->Close();
    showWindow();
    // Row 0 is the only entry, the one on the 13th that the delete will try to remove.
    selectRow(0);
    // The store never creates a file by writing: a file taken away refuses every write.
    ASSERT_TRUE(QFile::remove(path()));
    ConfirmAnswers confirm(true);
    MainMenu::instance()->Carry("EditDelete");
    // The failed write is reported with the file's path, and the list and selection do not change.
    EXPECT_EQ(messages.texts, QStringList{"Couldn't write to file " + path()});
    EXPECT_EQ(listed(), QStringList{"2024-03-13 09:00:00"});
    EXPECT_EQ(window->TimeList()->GetSelectedID(), kept->ID());
    // The row still holds the document's own entry object for that ID; the two are compared by
    // pointer.
    EXPECT_EQ(window->document()->GetTimeCard(kept->ID()), window->TimeList()->RowEntry(0));
}

TEST_F(MainWindowCommandsTest, EditDeleteIsEnabledExactlyWhileARowIsSelected)
{
    auto doc = open();
    auto garden = job(*doc, "Garden");
    entry(*doc, garden, at(2024, 3, 15, 9), at(2024, 3, 15, 10));
    doc->Close();
    showWindow();
    MenuItem* item = MainMenu::instance()->Child("EditDelete");
    // Enabling is read only after a Refresh, because Refresh is what updates it.
    const auto enabled = [item] {
        MainMenu::instance()->Refresh();
        return item->isEnabled();
    };
    EXPECT_FALSE(enabled());
    selectRow(0);
    EXPECT_TRUE(enabled());
    // A rebuild of the view leaves no row selected.
    window->ViewByMenu()->setCurrentIndex(MainWindow::DaysView);
    EXPECT_EQ(window->TimeList()->GetSelectedID(), -1);
    EXPECT_FALSE(enabled());
}

TEST_F(MainWindowCommandsTest, HeadingRowTakesPressesWithoutSelectingOrSorting)
{
    auto doc = open();
    auto garden = job(*doc, "Garden");
    entry(*doc, garden, at(2024, 3, 15, 9), at(2024, 3, 15, 10));
    entry(*doc, garden, at(2024, 3, 16, 9), at(2024, 3, 16, 10));
    saveView(*doc, MainWindow::WeekView, at(2024, 3, 10), 7, -1);
    doc->Close();
    showWindow();
    const QStringList before = listed();
    ASSERT_EQ(before.size(), 2);
    QHeaderView* heading = window->TimeList()->header();
    // Each of the six heading sections gets a click and a double click, 10 pixels into the section
    // and at half the heading's height. Neither the order of the rows nor the selection may
    // change.
    for (int column = 0; column < 6; ++column) {
        SCOPED_TRACE(column);
        const QPoint on(heading->sectionViewportPosition(column) + 10, heading->height() / 2);
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, on);
        QTest::mouseDClick(heading->viewport(), Qt::LeftButton, {}, on);
        EXPECT_EQ(listed(), before);
        EXPECT_EQ(window->TimeList()->GetSelectedID(), -1);
    }
    selectRow(1);
    // A press on a row still selects, so the heading's presses were not ignored just because the
    // list takes no presses at all.
    EXPECT_EQ(window->TimeList()->ListIndex(), 1) << "a press on a row selects it";
}

TEST_F(MainWindowCommandsTest, TimeListsContextMenuActsOnTheSelectedRowOnly)
{
    auto doc = open();
    auto garden = job(*doc, "Garden");
    entry(*doc, garden, at(2024, 3, 15, 9), at(2024, 3, 15, 10));
    doc->Close();
    showWindow();
    // This point lies 10 pixels above the bottom of the viewport, below the single row, and no row
    // is selected there.
    const QPoint below(40, window->TimeList()->viewport()->height() - 10);
    EXPECT_EQ(contextClick(window->TimeList()->viewport(), below), nullptr)
        << "no row selected: no menu";
    // Once a row is selected by the context click, the menu offers two items for that entry.
    QMenu* menu = contextClickRow(0);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menuTexts(menu), (QStringList{"Edit Item", "Delete Item"}));
    menu->close();
}

TEST_F(MainWindowCommandsTest, CalendarsContextMenuOffersTheDayUnderThePointer)
{
    auto doc = open();
    auto garden = job(*doc, "Garden");
    entry(*doc, garden, at(2024, 1, 10, 9), at(2024, 1, 10, 10));
    saveView(*doc, MainWindow::DaysView, at(2024, 1, 10), 1, -1);
    doc->Close();
    showWindow();
    KXCalendarControl* cal = window->CalendarView();
    ASSERT_EQ(cal->GetMonth(), 1);
    const QStringList list = listed();

    // The title and the weekday bar hold no day: no menu.
    const KXCalendarModel& grid = cal->model();
    // grab() renders the calendar once, before the model's title and day-bar heights are read.
    cal->grab();
    // The middle of the weekday bar is the title's height plus half the bar's height; y = 3 lies
    // inside the title.
    const int dayBar = static_cast<int>(grid.TitleHeight() + grid.DayBarHeight() / 2);
    EXPECT_EQ(contextClick(cal, QPoint(cal->width() / 2, 3)), nullptr);
    EXPECT_EQ(contextClick(cal, QPoint(cal->width() / 2, dayBar)), nullptr);

    // A day of the next month shown in the grid is a day like the others.
    const QPoint february = calendarCell(at(2024, 2, 2));
    ASSERT_FALSE(february.isNull());
    QMenu* menu = contextClick(cal, february);
    ASSERT_TRUE(menu);
    // "-" stands for the separator between the day's item and the two month items.
    EXPECT_EQ(menuTexts(menu), (QStringList{"New Time for Friday, February 2, 2024...", "-",
                                            "Show Current Month", "Show Selected Month"}));
    auto* newTime = qobject_cast<HVNActionMenuItem*>(menu->actions().value(0));
    ASSERT_TRUE(newTime);
    // The item carries its day in userInfo under "date".
    EXPECT_EQ(newTime->userInfo.Find("date")->DateValue().SQLDate(), "2024-02-02");

    // "Show Current Month" and "Show Selected Month" move the calendar only.
    choose(menu, "Show Current Month");
    EXPECT_EQ(cal->GetMonth(), 3);
    EXPECT_EQ(cal->GetYear(), 2024);
    menu = contextClick(cal, calendarCell(at(2024, 3, 20)));
    ASSERT_TRUE(menu);
    // This moves back to January, where the 10th is still the one selected day; the selection, the
    // list and the months shown in bold do not change.
    choose(menu, "Show Selected Month");
    EXPECT_EQ(cal->GetMonth(), 1);
    EXPECT_EQ(selectedDays(), QStringList{"2024-01-10"});
    EXPECT_EQ(listed(), list);
    EXPECT_EQ(monthsDown(), QList<int>{1});
}

TEST_F(MainWindowCommandsTest, ShowSelectedMonthWithNothingSelectedShowsTheCurrentMonth)
{
    auto doc = open();
    // A run of 0 days leaves the calendar with no day selected.
    saveView(*doc, MainWindow::DaysView, at(2023, 8, 10), 0, -1);
    doc->Close();
    showWindow();
    KXCalendarControl* cal = window->CalendarView();
    ASSERT_EQ(cal->GetMonth(), 8);
    ASSERT_TRUE(selectedDays().isEmpty());
    QMenu* menu = contextClick(cal, calendarCell(at(2023, 8, 15)));
    ASSERT_TRUE(menu);
    choose(menu, "Show Selected Month");
    EXPECT_EQ(cal->GetMonth(), 3);
    EXPECT_EQ(cal->GetYear(), 2024);
}

} // namespace

namespace {

TEST_F(MainWindowCommandsTest, JobListRefreshesTheFilterAndTheListSavedOrNot)
{
    // The job list is used twice, once saved and once cancelled, each time on a new file.
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "Save" : "Cancel");
        QFile::remove(path());
        auto doc = open();
        auto garden = job(*doc, "Garden");
        auto roof = job(*doc, "Roof");
        entry(*doc, garden, at(2024, 3, 11, 9), at(2024, 3, 11, 10));
        const HVNTimeCardPtr onRoof = entry(*doc, roof, at(2024, 3, 12, 9), at(2024, 3, 12, 10));
        saveView(*doc, MainWindow::WeekView, at(2024, 3, 10), 7, -1);
        doc->Close();
        showWindow();
        selectRow(1);
        ASSERT_EQ(window->TimeList()->GetSelectedID(), onRoof->ID());

        // Queued before the command: when the job list is shown modally, the first job is renamed
        // and then PushButton1 (save) or PushButton2 (cancel) is clicked.
        modal.then([save](QDialog& w) {
            auto* jobs = qobject_cast<JobListWindow*>(&w);
            ASSERT_TRUE(jobs);
            EXPECT_EQ(jobs->JobList->ListIndex(), 0) << "the first job is selected";
            typeOver(jobs->EditJobLabel, "Garden & Yard");
            QTest::mouseClick(save ? jobs->PushButton1 : jobs->PushButton2, Qt::LeftButton);
        });
        MainMenu::instance()->Carry("EditEditJobs");
        // Saved, the new label shows in the filter and in the list's first row; cancelled,
        // "Garden" stays.
        const QString label = save ? "Garden & Yard" : "Garden";
        EXPECT_EQ(jobFilterRows(), (QStringList{"All Jobs", label, "Roof"}));
        EXPECT_EQ(window->TimeList()->topLevelItem(0)->text(0), label);
        // The refresh selects the Roof entry again by its ID.
        EXPECT_EQ(window->TimeList()->GetSelectedID(), onRoof->ID()) << "selected again";
        EXPECT_TRUE(messages.texts.isEmpty());
        closeWindow();
    }
}

TEST_F(MainWindowCommandsTest, QuickEntryIsListedSelectedAndPointsTheFilterAtItsJob)
{
    const struct
    {
        const char* name;
        bool allJobs;       // else the filter shows Garden
        const char* typed;  // the job typed; nullptr: cancel
        const char* filter; // what the filter shows afterwards
        QStringList rows;   // the filter's rows afterwards
    } cases[] = {
        {"cancelled", false, nullptr, "Garden", {"All Jobs", "Garden", "Roof"}},
        {"for the job in the filter", false, "Garden", "Garden", {"All Jobs", "Garden", "Roof"}},
        {"for another job", false, "Roof", "Roof", {"All Jobs", "Garden", "Roof"}},
        {"for a new job", false, "Shed", "Shed", {"All Jobs", "Garden", "Roof", "Shed"}},
        {"with all jobs shown", true, "Roof", "All Jobs", {"All Jobs", "Garden", "Roof"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        auto doc = open();
        auto garden = job(*doc, "Garden");
        job(*doc, "Roof");
        entry(*doc, garden, at(2024, 3, 15, 8), at(2024, 3, 15, 9));
        // The filter starts at Garden, or at -1 ("All Jobs") when c.allJobs is set.
        saveView(*doc, MainWindow::DaysView, at(2024, 3, 15), 1, c.allJobs ? -1 : garden->ID());
        doc->Close();
        showWindow();
        const QByteArray before = bytes();

        // An empty string stands for the cancelled case, in which no job is typed.
        const QString typed = c.typed ? QString::fromLatin1(c.typed) : QString();
        modal.then([&](QDialog& w) {
            auto* quick = qobject_cast<QuickEntryWindow*>(&w);
            ASSERT_TRUE(quick);
            // The job field starts with the filter's job, and is empty when all jobs are shown.
            EXPECT_EQ(quick->jobField->currentText(), c.allJobs ? "" : "Garden");
            if (typed.isEmpty()) {
                QTest::mouseClick(quick->cancelButton, Qt::LeftButton);
                return;
            }
            typeOver(quick->jobField, typed);
            typeOver(quick->timeField, "30");
            QTest::mouseClick(quick->actionButton, Qt::LeftButton);
        });
        MainMenu::instance()->Carry("FileQuickEntry");
        EXPECT_EQ(window->JobMenu()->currentText(), c.filter);
        EXPECT_EQ(jobFilterRows(), c.rows);
        // Cancelled: the file's bytes and the list are as they were before.
        if (typed.isEmpty()) {
            EXPECT_EQ(bytes(), before);
            EXPECT_EQ(listed(), QStringList{"2024-03-15 08:00:00"});
        } else {
            // Thirty minutes that end now.
            const int64_t id = window->TimeList()->GetSelectedID();
            const HVNTimeCardPtr made = window->document()->GetTimeCard(id);
            ASSERT_TRUE(made) << "the new entry is selected";
            // The end is the test clock's now(); "30" in the time field gives its length.
            EXPECT_EQ(made->EndTime.TotalSeconds(), now());
            EXPECT_EQ(made->jobObject()->Label, typed);
        }
        EXPECT_TRUE(messages.texts.isEmpty());
        closeWindow();
    }
}

// New entries are dated by the day given, else by the calendar's one selected day, else they
// keep the date of a new entry: today. (Their times of day are the job's last ones, which the
// editor offers.)
TEST_F(MainWindowCommandsTest, NewEntryIsDatedByTheOneSelectedDayOrToday)
{
    enum Via { NewEntryItem, NewTimeItem, CalendarMenu };
    const struct
    {
        const char* name;
        Date clock;
        int64_t mode;
        Date firstDay;
        int64_t days;
        Via via;
        Date menuDay; // the day context-clicked in the calendar
        const char* day;
    } cases[] = {
        {"one day selected", at(2024, 3, 15, 10, 42), MainWindow::DaysView, at(2024, 3, 5), 1,
         NewEntryItem, Date(), "2024-03-05"},
        {"a week selected", at(2024, 3, 15, 10, 42), MainWindow::WeekView, at(2024, 3, 10), 7,
         NewEntryItem, Date(), "2024-03-15"},
        {"on the 31st for 15 February", at(2024, 1, 31, 16, 5), MainWindow::DaysView,
         at(2024, 2, 15), 1, NewEntryItem, Date(), "2024-02-15"},
        {"the toolbar with one day selected", at(2024, 3, 15, 10, 42), MainWindow::DaysView,
         at(2024, 3, 5), 1, NewTimeItem, Date(), "2024-03-05"},
        {"the toolbar with a week selected", at(2024, 3, 15, 10, 42), MainWindow::WeekView,
         at(2024, 3, 10), 7, NewTimeItem, Date(), "2024-03-15"},
        {"the calendar's menu on a day of the next month", at(2024, 3, 15, 10, 42),
         MainWindow::DaysView, at(2024, 3, 12), 1, CalendarMenu, at(2024, 4, 2), "2024-04-02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs under its own clock, which fixes "today" for a new entry.
        ScopedClock clock(c.clock.TotalSeconds());
        QFile::remove(path());
        auto doc = open();
        auto garden = job(*doc, "Garden");
        saveView(*doc, c.mode, c.firstDay, c.days, garden->ID());
        doc->Close();
        showWindow();
        // The calendar's selected run has as many days as the view that was saved.
        ASSERT_EQ(window->CalendarView()->GetSelectionRunLength(), c.days);

        // The editor records without changing the job, and it must offer the filter's job, Garden.
        editorThen(true, QString(),
                   [](TimeCardWindow& e) { EXPECT_EQ(e.EditJob()->text(), "Garden"); });
        switch (c.via) {
        case NewEntryItem:
            MainMenu::instance()->Carry("FileEnterNewTime");
            break;
        case NewTimeItem:
            clickToolbarItem("newtime");
            break;
        case CalendarMenu: {
            QMenu* menu = contextClick(window->CalendarView(), calendarCell(c.menuDay));
            ASSERT_TRUE(menu);
            // The first action of the calendar's menu is the "New Time for ..." item of the day
            // that was clicked.
            choose(menu, menu->actions().value(0)->text());
            break;
        }
        }
        const BlockTablePtr entries = window->document()->TableOf("TIME");
        ASSERT_TRUE(entries);
        // Exactly one entry was written, because the file started with none.
        ASSERT_EQ(entries->blocks.Count(), 1u);
        const auto made = std::dynamic_pointer_cast<HVNTimeCard>(entries->blocks.EntryAt(0).second);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->StartTime.SQLDate(), c.day);
        EXPECT_EQ(made->EndTime.SQLDate(), c.day);
        EXPECT_EQ(made->Job, garden->ID());
        // Listed and selected when the view shows its day.
        EXPECT_EQ(selectedEntry(), listed().isEmpty() ? nullptr : made);
        closeWindow();
    }
}

TEST_F(MainWindowCommandsTest, NewEntryWithAllJobsShownHasNoJobAndCancelledWritesNothing)
{
    auto doc = open();
    job(*doc, "Garden");
    job(*doc, "Roof");
    saveView(*doc, MainWindow::DaysView, at(2024, 3, 15), 1, -1);
    doc->Close();
    showWindow();
    const QByteArray before = bytes();
    // With all jobs shown, the editor offers no job; it is cancelled, so the file stays byte for
    // byte the same and nothing is listed.
    editorThen(false, QString(), [](TimeCardWindow& e) { EXPECT_EQ(e.EditJob()->text(), ""); });
    MainMenu::instance()->Carry("FileEnterNewTime");
    EXPECT_EQ(bytes(), before);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(window->JobMenu()->currentText(), "All Jobs");
}

// The list's double click and "Edit Item" open the editor on the selected entry. Cancelled,
// nothing is written and the selection stays; recorded, the list shows the entry as stored and
// selects it.
TEST_F(MainWindowCommandsTest, SelectedEntryIsEditedByDoubleClickOrEditItem)
{
    // Both ways of opening the editor run, each once recorded and once cancelled, four runs in
    // all.
    for (const bool doubleClick : {true, false}) {
        for (const bool record : {false, true}) {
            SCOPED_TRACE(std::string(doubleClick ? "double click" : "Edit Item") +
                         (record ? ", recorded" : ", cancelled"));
            QFile::remove(path());
            auto doc = open();
            auto garden = job(*doc, "Garden");
            job(*doc, "Roof");
            entry(*doc, garden, at(2024, 3, 11, 9), at(2024, 3, 11, 10));
            const HVNTimeCardPtr edited =
                entry(*doc, garden, at(2024, 3, 12, 9), at(2024, 3, 12, 10));
            saveView(*doc, MainWindow::WeekView, at(2024, 3, 10), 7, -1);
            doc->Close();
            showWindow();
            selectRow(1);
            const QByteArray before = bytes();

            // Recorded, the job becomes Roof. Cancelled, "Shed" is typed but must never reach the
            // file.
            editorThen(record, record ? "Roof" : "Shed",
                       [](TimeCardWindow& e) { EXPECT_EQ(e.EditJob()->text(), "Garden"); });
            if (doubleClick) {
                QTest::mouseDClick(window->TimeList()->viewport(), Qt::LeftButton, {},
                                   rowCentre(1));
            } else {
                QMenu* menu = contextClickRow(1);
                ASSERT_TRUE(menu);
                choose(menu, "Edit Item");
            }
            ASSERT_TRUE(selectedEntry());
            EXPECT_EQ(selectedEntry()->ID(), edited->ID());
            if (record) {
                // Recorded: row 1 shows Roof, and the "All Jobs" filter stays.
                EXPECT_EQ(window->TimeList()->topLevelItem(1)->text(0), "Roof");
                EXPECT_EQ(window->JobMenu()->currentText(), "All Jobs");
            } else {
                EXPECT_EQ(bytes(), before);
                EXPECT_EQ(window->TimeList()->topLevelItem(1)->text(0), "Garden");
            }
            EXPECT_TRUE(messages.texts.isEmpty());
            closeWindow();
        }
    }
}

// A recorded edit that gives the entry another job points a filter showing one job at the
// entry's job, listing a job typed new; "All Jobs" stays. The entry is listed and selected.
TEST_F(MainWindowCommandsTest, RecordedEditPointsTheFilterAtTheEntrysJob)
{
    const struct
    {
        const char* typed;
        bool allJobs; // else the filter shows Garden
        const char* filter;
        QStringList rows;
        QStringList listed; // the jobs listed afterwards
    } cases[] = {
        {"Roof", false, "Roof", {"All Jobs", "Garden", "Roof"}, {"Roof", "Roof"}},
        {"Shed", false, "Shed", {"All Jobs", "Garden", "Roof", "Shed"}, {"Shed"}},
        {"Shed", true, "All Jobs", {"All Jobs", "Garden", "Roof", "Shed"}, {"Shed", "Roof"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.allJobs ? " with all jobs shown" : ""));
        QFile::remove(path());
        auto doc = open();
        auto garden = job(*doc, "Garden");
        auto roof = job(*doc, "Roof");
        const HVNTimeCardPtr edited = entry(*doc, garden, at(2024, 3, 11, 9), at(2024, 3, 11, 10));
        entry(*doc, roof, at(2024, 3, 12, 9), at(2024, 3, 12, 10));
        saveView(*doc, MainWindow::WeekView, at(2024, 3, 10), 7, c.allJobs ? -1 : garden->ID());
        doc->Close();
        showWindow();
        // Row 0 is the entry of the 11th, the one that is edited.
        selectRow(0);

        editorThen(true, c.typed);
        QTest::mouseDClick(window->TimeList()->viewport(), Qt::LeftButton, {}, rowCentre(0));
        EXPECT_EQ(window->JobMenu()->currentText(), c.filter);
        EXPECT_EQ(jobFilterRows(), c.rows);
        QStringList jobs;
        for (int i = 0; i < window->TimeList()->topLevelItemCount(); ++i) {
            jobs << window->TimeList()->topLevelItem(i)->text(0);
        }
        EXPECT_EQ(jobs, c.listed);
        ASSERT_TRUE(selectedEntry());
        EXPECT_EQ(selectedEntry()->ID(), edited->ID());
        EXPECT_TRUE(messages.texts.isEmpty());
        closeWindow();
    }
}

} // namespace
