// The main window's timer: starting, stopping and clearing it, what its button and labels
// show, what the data file holds after each step, and a timer that outlives its window.
#include "MainWindowCommandsTest.h"

#include "dialogs/JobListWindow.h"
#include "fields/KXEditField.h"
#include "fields/KXEditFormatField.h"

namespace {

class MainWindowTimerTest : public MainWindowCommandsTest
{
protected:
    // A data file with the jobs "Garden" and "Roof", whose window shows Garden in the filter.
    void fileWithGarden()
    {
        auto doc = open();
        auto garden = job(*doc, "Garden");
        job(*doc, "Roof");
        saveView(*doc, MainWindow::WeekView, at(2024, 3, 15), 1, garden->ID());
        doc->Close();
    }

    // What the timer's controls show: the button's caption, both labels, and whether "Clear
    // Timer" is shown.
    QStringList timerShows() const
    {
        return {window->TimerBtn()->text(), window->TimerLabel()->text(),
                window->TimerDetails()->text(),
                window->CancelTimerBtn()->isVisible() ? "Clear Timer shown" : "hidden"};
    }
    const QStringList idle{"Start Timer", "", "", "hidden"};
    const QStringList runningForGarden{"Stop Timer", "Now Timing: Garden",
                                       "Started on 3/15/24 at 10:42 AM", "Clear Timer shown"};

    // The running timer of the window's document.
    HVNTimerBlockPtr timer() const { return window->document()->GetTCTimer(); }
};

TEST_F(MainWindowTimerTest, StartWithCtrlHeldRunsAtOnceAndOutlivesTheWindow)
{
    fileWithGarden();
    showWindow();
    ASSERT_EQ(window->JobMenu()->currentText(), "Garden");
    EXPECT_EQ(timerShows(), idle);
    {
        CtrlHeld ctrl;
        click(window->TimerBtn());
    }
    EXPECT_EQ(timerShows(), runningForGarden);
    ASSERT_TRUE(timer());
    const int64_t position = timer()->Pointer;
    const int64_t id = timer()->ID();
    const QByteArray file = bytes();
    EXPECT_EQ(testfile::typeAt(file, static_cast<int>(position)), "TMR_");
    EXPECT_EQ(testfile::doubleAt(file, static_cast<int>(position) + 8 + 12), now());
    EXPECT_EQ(testfile::doubleAt(file, static_cast<int>(position) + 8 + 20), now() + 60);
    EXPECT_TRUE(listed().isEmpty()) << "a running timer is no entry of the list";

    // Closed and opened again, the window shows the timer still running.
    closeWindow();
    {
        ScopedClock later(now() + 3 * 3600);
        showWindow();
        EXPECT_EQ(timerShows(), runningForGarden);
        ASSERT_TRUE(timer());
        EXPECT_EQ(timer()->ID(), id);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

// The whole cycle, with the file's blocks after each step: a start whose editor is cancelled
// frees its entry; a start with Ctrl runs at once; a stop whose editor is cancelled keeps the
// timer as stored; a recorded stop turns the timer into an entry in place; a recorded start
// runs; a clear frees it.
TEST_F(MainWindowTimerTest, WholeCycle)
{
    fileWithGarden();
    showWindow();
    const auto typeAt = [this](int64_t at) { return testfile::typeAt(bytes(), int(at)); };

    // Start, cancelled in the editor.
    const int64_t first = bytes().size();
    editorThen(false, QString(), [&](TimeCardWindow& e) {
        EXPECT_EQ(e.EditJob()->text(), "Garden");
        EXPECT_EQ(e.EditStart()->text(), "10:42 AM");
        // Should the run end now, the file holds a timer, not an entry.
        EXPECT_EQ(typeAt(first), "TMR_");
    });
    click(window->TimerBtn());
    EXPECT_EQ(timerShows(), idle);
    EXPECT_EQ(typeAt(first), "FREE");
    EXPECT_FALSE(timer());

    // Start with Ctrl held: no editor.
    const int64_t second = bytes().size();
    {
        CtrlHeld ctrl;
        click(window->TimerBtn());
    }
    EXPECT_EQ(timerShows(), runningForGarden);
    EXPECT_EQ(typeAt(second), "TMR_");
    ASSERT_TRUE(timer());
    const int64_t id = timer()->ID();

    // Stop, cancelled: the timer runs on as stored.
    const QByteArray running = bytes();
    {
        ScopedClock later(now() + 2 * 3600);
        editorThen(false, QString(),
                   [](TimeCardWindow& e) { EXPECT_EQ(e.EditEnd()->text(), "12:42 PM"); });
        click(window->TimerBtn());
    }
    EXPECT_EQ(timerShows(), runningForGarden);
    EXPECT_EQ(bytes(), running);
    EXPECT_TRUE(listed().isEmpty());

    // Stop, recorded later: an entry from the start to this stop, in the timer's place.
    {
        ScopedClock later(now() + 3 * 3600);
        editorThen(true, QString(),
                   [](TimeCardWindow& e) { EXPECT_EQ(e.EditEnd()->text(), "01:42 PM"); });
        click(window->TimerBtn());
    }
    EXPECT_EQ(timerShows(), idle);
    EXPECT_FALSE(timer());
    EXPECT_EQ(typeAt(second), "TIME");
    EXPECT_EQ(bytes().size(), running.size());
    const HVNTimeCardPtr made = selectedEntry();
    ASSERT_TRUE(made) << "the new entry is listed and selected";
    EXPECT_EQ(made->ID(), id);
    EXPECT_EQ(made->StartTime.SQLDateTime(), "2024-03-15 10:42:00");
    EXPECT_EQ(made->EndTime.SQLDateTime(), "2024-03-15 13:42:00");
    EXPECT_EQ(summary()[1], "Total Hours: 3.00");

    // Start, recorded in the editor: it runs; then cleared.
    const int64_t third = bytes().size();
    editorThen(true);
    click(window->TimerBtn());
    EXPECT_EQ(timerShows(), runningForGarden);
    EXPECT_EQ(typeAt(third), "TMR_");
    ConfirmAnswers confirm(true);
    click(window->CancelTimerBtn());
    EXPECT_EQ(timerShows(), idle);
    EXPECT_EQ(typeAt(third), "FREE");
    EXPECT_EQ(listed().size(), 1);
    EXPECT_TRUE(messages.texts.isEmpty());
}

// A timer started before the file was closed keeps an identifier that no entry made after the
// reopening takes, so its entry replaces none when it is stopped.
TEST_F(MainWindowTimerTest, StoppedAfterAReopenItSharesNoIdentifier)
{
    fileWithGarden();
    showWindow();
    {
        CtrlHeld ctrl;
        click(window->TimerBtn());
    }
    const int64_t id = timer()->ID();
    closeWindow();
    showWindow();

    editorThen(true);
    MainMenu::instance()->Carry("FileEnterNewTime");
    const HVNTimeCardPtr made = selectedEntry();
    ASSERT_TRUE(made);
    EXPECT_NE(made->ID(), id);

    editorThen(true);
    click(window->TimerBtn());
    EXPECT_EQ(timerShows(), idle);
    ASSERT_TRUE(selectedEntry());
    EXPECT_EQ(selectedEntry()->ID(), id);
    EXPECT_EQ(window->document()->GetTimeCard(made->ID()), made);
    EXPECT_EQ(listed().size(), 2);

    closeWindow();
    showWindow();
    EXPECT_EQ(listed().size(), 2);
}

// A quit that closes the window while the start's editor is open leaves the timer in the file,
// as a crash would: it runs when the file is opened again.
TEST_F(MainWindowTimerTest, WindowClosedWhileTheStartsEditorIsOpenLeavesTheTimerRunning)
{
    fileWithGarden();
    showWindow();
    QPointer<MainWindow> closing = window;
    modal.then([closing](QDialog& w) {
        auto* editor = qobject_cast<TimeCardWindow*>(&w);
        ASSERT_TRUE(editor);
        closing->close();
        QTest::mouseClick(editor->CancelBtn(), Qt::LeftButton);
    });
    click(window->TimerBtn());
    closeWindow();
    showWindow();
    EXPECT_EQ(timerShows(), runningForGarden);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(MainWindowTimerTest, TimerWithoutAJobRunsWithTheLabelsAsTheyWere)
{
    auto doc = open();
    job(*doc, "Garden");
    job(*doc, "Roof");
    saveView(*doc, MainWindow::WeekView, at(2024, 3, 15), 1, -1);
    doc->Close();
    showWindow();
    ASSERT_EQ(window->JobMenu()->currentText(), "All Jobs");
    CtrlHeld ctrl;
    click(window->TimerBtn());
    EXPECT_EQ(timerShows(), (QStringList{"Stop Timer", "", "", "Clear Timer shown"}));
    ASSERT_TRUE(timer());
    EXPECT_EQ(timer()->Job, -1);
}

TEST_F(MainWindowTimerTest, LabelFollowsTheJobsNewName)
{
    fileWithGarden();
    showWindow();
    {
        CtrlHeld ctrl;
        click(window->TimerBtn());
    }
    modal.then([](QDialog& w) {
        auto& jobs = static_cast<JobListWindow&>(w);
        typeOver(jobs.EditJobLabel, "Front Garden");
        QTest::mouseClick(jobs.PushButton1, Qt::LeftButton);
    });
    MainMenu::instance()->Carry("EditEditJobs");
    EXPECT_EQ(window->TimerLabel()->text(), "Now Timing: Front Garden");
}

TEST_F(MainWindowTimerTest, ClearAsksAndFreesTheTimerOnlyWhenTheUserAgrees)
{
    fileWithGarden();
    showWindow();
    {
        CtrlHeld ctrl;
        click(window->TimerBtn());
    }
    ASSERT_TRUE(timer());
    const int position = static_cast<int>(timer()->Pointer);
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "Clear" : "Cancel");
        ConfirmAnswers confirm(agree);
        click(window->CancelTimerBtn());
        ASSERT_EQ(confirm.asked.size(), 1);
        EXPECT_EQ(confirm.asked[0].message, "Are you sure you want to clear the timer?");
        EXPECT_EQ(confirm.asked[0].explanation,
                  "This will delete any time currently tracked by this timer.");
        EXPECT_EQ(confirm.asked[0].action, "Clear");
        EXPECT_EQ(timerShows(), agree ? idle : runningForGarden);
        EXPECT_EQ(testfile::typeAt(bytes(), position), agree ? "FREE" : "TMR_");
        EXPECT_EQ(timer() != nullptr, !agree);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(MainWindowTimerTest, ClearThatTheFileRefusesLeavesTheTimerRunning)
{
    fileWithGarden();
    showWindow();
    {
        CtrlHeld ctrl;
        click(window->TimerBtn());
    }
    ASSERT_TRUE(QFile::remove(path()));
    ConfirmAnswers confirm(true);
    click(window->CancelTimerBtn());
    EXPECT_EQ(messages.texts, QStringList{"Couldn't write to file " + path()});
    EXPECT_EQ(timerShows(), runningForGarden);
    EXPECT_TRUE(timer());
}

TEST_F(MainWindowTimerTest, StartThatTheFileRefusesStartsNothing)
{
    fileWithGarden();
    showWindow();
    ASSERT_TRUE(QFile::remove(path()));
    CtrlHeld ctrl;
    click(window->TimerBtn());
    EXPECT_EQ(messages.texts, QStringList{"Couldn't write to file " + path()});
    EXPECT_EQ(timerShows(), idle);
    EXPECT_FALSE(timer());
}

} // namespace
