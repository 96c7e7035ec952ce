#include "JobDeleteWindow.h"

#include "FixedLayout.h"
#include "model/HVNTimeList.h"
#include "store/BlockDocument.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Every stored time entry of one job, whether the job is enabled, disabled or gone.
class EntriesOfJob : public HVNTimeList
{
public:
    explicit EntriesOfJob(int64_t job) : mJob(job) {}

protected:
    bool DoesMatch(const HVNTimeCard& entry) override { return entry.Job == mJob; }

private:
    int64_t mJob;
};

QPointer<JobDeleteWindow>& sharedInstance()
{
    static QPointer<JobDeleteWindow> window;
    return window;
}

} // namespace

JobDeleteWindow* JobDeleteWindow::Instance()
{
    QPointer<JobDeleteWindow>& shared = sharedInstance();
    if (!shared || shared->mEnded) {
        shared = new JobDeleteWindow();
    }
    return shared;
}

JobDeleteWindow::JobDeleteWindow()
{
    FixedLayout::SetUpDialog(this, QStringLiteral("Delete Job Options"), 450, 120);

    StaticText1 = FixedLayout::Label(this, QStringLiteral("This will permanently delete the "
                                                          "selected job."));
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);
    FixedLayout::Place(StaticText1, 20, 14, 410, 20);

    StaticText4 = FixedLayout::Label(this, QStringLiteral("NOTE: Deleted jobs cannot be restored"),
                                     QStringLiteral("SmallSystem"));
    StaticText4->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    FixedLayout::Place(StaticText4, 20, 50, 410, 20);

    PushButton2 = FixedLayout::PushButton(this, QStringLiteral("Cancel"));
    FixedLayout::Place(PushButton2, 227, 80, 89, 20);
    PushButton1 = FixedLayout::PushButton(this, QStringLiteral("Delete Job"), true);
    FixedLayout::Place(PushButton1, 328, 80, 102, 20);

    connect(PushButton1, &QPushButton::clicked, this, &JobDeleteWindow::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &JobDeleteWindow::PushButton2_Action);
}

bool JobDeleteWindow::DeleteJobAndEntries(HVNJob& job)
{
    const std::shared_ptr<BlockDocument> document = job.Document();
    if (!document) {
        return false;
    }
    EntriesOfJob entries(job.ID());
    document->MatchForList(entries);
    // The list keeps its entries while the document drops them one by one, so each is
    // visited once.
    BlockDocument::WriteGroup group(*document);
    for (int64_t i = 0; i < entries.Count(); ++i) {
        if (!entries.Item(i)->Delete()) {
            group.End();
            return false;
        }
    }
    // The job goes only once its entries are freed on the disk, so that no entry is ever
    // left in the file without its job.
    if (!group.End()) {
        return false;
    }
    return job.Delete();
}

void JobDeleteWindow::PushButton1_Action()
{
    if (theJob) {
        DeleteJobAndEntries(*theJob);
    }
    theJob.reset();
    end();
}

void JobDeleteWindow::PushButton2_Action()
{
    end();
}

void JobDeleteWindow::end()
{
    mEnded = true;
    done(QDialog::Rejected);
    deleteLater();
}
