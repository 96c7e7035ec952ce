#include "dialogs/JobDeleteWindow.h"
#include "DialogTest.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Three jobs and their entries, stored in an interleaved order as a real file would have them:
// "Garden" (2 entries), "Old Barn" (disabled, 3 entries, two with notes), "Shed" (none), and a
// note of no entry.
class JobDeleteWindowTest : public DialogTest
{
protected:
    void addRecords() override
    {
        garden = storedJob(*doc, "Garden");
        barn = storedJob(*doc, "Old Barn", true);
        shed = storedJob(*doc, "Shed");
        for (int day = 1; day <= 3; ++day) {
            if (day <= 2) {
                gardenEntries.push_back(entry(garden, day, 0));
            }
            barnEntries.push_back(entry(barn, day, day <= 2 ? note("Barn day") : 0));
        }
        note("Loose note");
    }

    HVNTimeCardPtr entry(const HVNJobPtr& job, int day, int64_t noteID)
    {
        auto e = storedEntry(*doc, job->ID(), Date(2024, 3, day, 9, 0), Date(2024, 3, day, 12, 0));
        e->Note = noteID;
        EXPECT_TRUE(e->DoCommit());
        return e;
    }

    int64_t note(const QString& text)
    {
        auto n = doc->NewNote();
        n->Text = text;
        EXPECT_TRUE(n->DoCommit());
        return n->ID();
    }

    // Shows the deletion window for the job as the job list does, with `driver` working it.
    void deleteThrough(const HVNJobPtr& job, ModalDriver::Driver driver)
    {
        modal.then(std::move(driver));
        JobDeleteWindow::Instance()->theJob = job;
        ShowModal::Within(*JobDeleteWindow::Instance(), &mainWindow);
    }

    static ModalDriver::Driver pressing(Qt::Key key)
    {
        return [key](QDialog& window) { QTest::keyClick(&window, key); };
    }
    static ModalDriver::Driver clicking(const char* caption)
    {
        return [caption](QDialog& window) {
            for (auto* button : window.findChildren<QPushButton*>()) {
                if (button->text() == QLatin1String(caption)) {
                    click(button);
                    return;
                }
            }
            ADD_FAILURE() << "no button " << caption;
        };
    }

    // The identifiers of the stored entries of a job, as a fresh document reads them.
    static std::vector<int64_t> entriesOf(const HVNDocumentPtr& d, int64_t job)
    {
        std::vector<int64_t> ids;
        d->TableOf("TIME")->blocks.ForEach([&](const int64_t& id, const HVNBlockPtr& b) {
            if (std::static_pointer_cast<HVNTimeCard>(b)->Job == job) {
                ids.push_back(id);
            }
        });
        return ids;
    }
    // Every note's text, in order.
    static QByteArray notesOf(const HVNDocumentPtr& d)
    {
        QByteArray texts;
        const HVNNoteListPtr notes = d->GetNoteList();
        for (const auto& n : notes->Item) {
            texts += n->Text.text().toUtf8() + '|';
        }
        return texts;
    }
    static std::vector<int64_t> idsOf(const std::vector<HVNTimeCardPtr>& entries, size_t from = 0)
    {
        std::vector<int64_t> ids;
        for (size_t i = from; i < entries.size(); ++i) {
            ids.push_back(entries[i]->ID());
        }
        return ids;
    }

    HVNJobPtr garden, barn, shed;
    std::vector<HVNTimeCardPtr> gardenEntries, barnEntries;
};

} // namespace

TEST_F(JobDeleteWindowTest, LooksAsLaidOut)
{
    deleteThrough(shed, [](QDialog& window) {
        EXPECT_EQ(window.windowTitle(), "Delete Job Options");
        EXPECT_EQ(window.size(), QSize(450, 120));
        auto& w = static_cast<JobDeleteWindow&>(window);
        EXPECT_EQ(w.StaticText1->text(), "This will permanently delete the selected job.");
        EXPECT_TRUE(w.StaticText1->font().bold());
        EXPECT_EQ(w.StaticText4->text(), "NOTE: Deleted jobs cannot be restored");
        EXPECT_EQ(w.PushButton2->geometry(), QRect(227, 80, 89, 20));
        EXPECT_EQ(w.PushButton1->geometry(), QRect(328, 80, 102, 20));
        EXPECT_TRUE(w.PushButton1->isDefault());
        click(w.PushButton2);
    });
}

TEST_F(JobDeleteWindowTest, DeletingAJobFreesItsEntriesAndLeavesTheRest)
{
    const QByteArray notesBefore = notesOf(doc);
    const struct
    {
        const char* what;
        HVNJobPtr job;
        ModalDriver::Driver driver;
    } cases[] = {
        {"disabled job with three entries, by its button", barn, clicking("Delete Job")},
        {"job without entries, by Return", shed, pressing(Qt::Key_Return)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t id = c.job->ID();
        deleteThrough(c.job, c.driver);
        EXPECT_TRUE(c.job->isDeleted());
        EXPECT_EQ(doc->GetJobList()->jobByIDMatch(id), nullptr);
        EXPECT_TRUE(entriesOf(doc, id).empty());
    }
    EXPECT_TRUE(messages.texts.isEmpty());

    const HVNDocumentPtr fresh = reread();
    EXPECT_EQ(fresh->damageOffset(), -1);
    const HVNJobListPtr jobs = fresh->GetJobList();
    ASSERT_EQ(jobs->Item.size(), 1u);
    EXPECT_EQ(jobs->Item[0]->Label, "Garden");
    EXPECT_TRUE(entriesOf(fresh, barn->ID()).empty());
    EXPECT_EQ(entriesOf(fresh, garden->ID()), idsOf(gardenEntries));
    EXPECT_EQ(notesOf(fresh), notesBefore);
}

TEST_F(JobDeleteWindowTest, CancelDeletesNothing)
{
    const QByteArray before = bytes();
    deleteThrough(barn, clicking("Cancel"));
    EXPECT_FALSE(barn->isDeleted());
    EXPECT_EQ(entriesOf(doc, barn->ID()), idsOf(barnEntries));
    EXPECT_EQ(bytes(), before);
}

// "Cancel" is not the cancel button: Escape presses no button, and a close asked for by the
// desktop is refused, so the window stays open until one of its buttons is clicked. Its title
// bar asks for no close button.
TEST_F(JobDeleteWindowTest, EscapeAndClosingLeaveTheWindowOpen)
{
    const QByteArray before = bytes();
    deleteThrough(barn, [&](QDialog& window) {
        const Qt::WindowFlags flags = window.windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));

        QTest::keyClick(&window, Qt::Key_Escape);
        QTest::keyClick(static_cast<JobDeleteWindow&>(window).PushButton2, Qt::Key_Escape);
        EXPECT_FALSE(window.close());
        QTest::qWait(50);
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(barn->isDeleted());
        EXPECT_EQ(bytes(), before);
        EXPECT_EQ(JobDeleteWindow::Instance(), &window) << "still the shared window";
        click(static_cast<JobDeleteWindow&>(window).PushButton2);
    });
    EXPECT_FALSE(barn->isDeleted());
    EXPECT_EQ(entriesOf(doc, barn->ID()), idsOf(barnEntries));
    EXPECT_EQ(entriesOf(reread(), barn->ID()), idsOf(barnEntries));
    EXPECT_EQ(bytes(), before);
}

TEST_F(JobDeleteWindowTest, EachUseHasAFreshWindow)
{
    QPointer<JobDeleteWindow> first = JobDeleteWindow::Instance();
    EXPECT_EQ(JobDeleteWindow::Instance(), first.data());
    first->theJob = shed;
    modal.then(clicking("Cancel"));
    ShowModal::Within(*JobDeleteWindow::Instance(), &mainWindow);
    // Closed, it is gone: the next use makes a new window, whose job is not set.
    JobDeleteWindow* second = JobDeleteWindow::Instance();
    EXPECT_TRUE(first.isNull() || first.data() != second);
    EXPECT_EQ(second->theJob, nullptr);
    deleteThrough(shed, clicking("Delete Job"));
    EXPECT_TRUE(shed->isDeleted());
}

// A write refused part-way: the entries freed until then stay freed, the job and the rest of
// its entries stay, and the store's message is shown.
TEST_F(JobDeleteWindowTest, DeletionThatFailsPartWayKeepsTheJobAndTheRemainingEntries)
{
    {
        // The third entry of the barn lies beyond what can be written.
        FileSizeLimit full(static_cast<rlim_t>(barnEntries[2]->Pointer));
        deleteThrough(barn, clicking("Delete Job"));
    }
    EXPECT_EQ(messages.texts, QStringList{"Couldn't write to file " + file().NativePath()});
    EXPECT_FALSE(barn->isDeleted());
    EXPECT_NE(doc->GetJobList()->jobByIDMatch(barn->ID()), nullptr);
    EXPECT_EQ(entriesOf(doc, barn->ID()), idsOf(barnEntries, 2));

    const HVNDocumentPtr fresh = reread();
    EXPECT_EQ(fresh->damageOffset(), -1);
    EXPECT_NE(fresh->GetJobList()->jobByIDMatch(barn->ID()), nullptr);
    EXPECT_EQ(entriesOf(fresh, barn->ID()), idsOf(barnEntries, 2));
    EXPECT_EQ(entriesOf(fresh, garden->ID()), idsOf(gardenEntries));
}
