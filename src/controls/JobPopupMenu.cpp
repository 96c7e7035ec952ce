/*
 * A job combo box that keeps a list of job identifiers parallel to its rows, one per row at the
 * same index. mChangingRows mutes Change while rows are rebuilt in code, so RefreshList can raise
 * a single Change, and only when the selection really differs. open adds the "All Jobs" row once,
 * and runs on the first show or the first refresh, whichever comes first.
 */
#include "JobPopupMenu.h"

#include <QMouseEvent>
#include <QScopedValueRollback>

JobPopupMenu::JobPopupMenu(QWidget* parent) : QComboBox(parent)
{
    // Raised for user choices and SelectByID, but not inside the muted rebuilding blocks.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!mChangingRows) {
            emit Change();
        }
    });
}

QString JobPopupMenu::AllJobsText()
{
    return QStringLiteral("All Jobs");
}

void JobPopupMenu::open()
{
    if (mOpened) {
        return;
    }
    mOpened = true;
    {
        // The rollback restores mChangingRows when the block ends, so Change stays muted only
        // while the row is added.
        const QScopedValueRollback changing(mChangingRows, true);
        addRow(AllJobsText(), kAllJobs);
        setCurrentIndex(0);
    }
    // Raised after the muting has ended and the first row exists.
    emit Open();
}

void JobPopupMenu::addRow(const QString& text, int64_t id)
{
    addItem(text);
    mIDList.push_back(id);
}

std::optional<int64_t> JobPopupMenu::selectedJob() const
{
    const int row = currentIndex();
    // Covers -1 (no row) and any row without an identifier.
    if (row < 0 || static_cast<std::size_t>(row) >= mIDList.size()) {
        return std::nullopt;
    }
    return mIDList[static_cast<std::size_t>(row)];
}

int64_t JobPopupMenu::GetSelectedID() const
{
    // With no row selected, this answers kAllJobs.
    return selectedJob().value_or(kAllJobs);
}

void JobPopupMenu::RefreshList(const HVNJobList& jobs)
{
    open();
    const int rowBefore = currentIndex();
    const std::optional<int64_t> jobBefore = selectedJob();
    // 0 is no job's identifier: with no row selected, no row is selected again by its job.
    const int64_t remembered = jobBefore.value_or(0);
    {
        const QScopedValueRollback changing(mChangingRows, true);
        clear();
        mIDList.clear();
        // The count includes disabled and null jobs, so "All Jobs" can appear even when a single
        // job row follows.
        if (jobs.Item.size() >= 2) {
            addRow(AllJobsText(), kAllJobs);
        }
        for (const HVNJobPtr& job : jobs.Item) {
            if (!job || job->Disabled) {
                continue;
            }
            addRow(job->ShownLabel(), job->ID());
            const int added = count() - 1;
            // Reselects the row of the job that was selected before, as its row is added.
            if (job->ID() == remembered && currentIndex() != added) {
                setCurrentIndex(added);
            }
        }
        // Falls back to the first row when "All Jobs" was selected or no job row matched.
        if ((remembered == kAllJobs || currentIndex() == -1) && count() > 0 &&
            currentIndex() != 0) {
            setCurrentIndex(0);
        }
    }
    // Both are compared: the same index can now hold a different job, or the same job can sit at a
    // new index.
    if (currentIndex() != rowBefore || selectedJob() != jobBefore) {
        emit Change();
    }
}

void JobPopupMenu::SelectByID(int64_t id)
{
    for (std::size_t row = 0; row < mIDList.size(); ++row) {
        if (mIDList[row] == id) {
            setCurrentIndex(static_cast<int>(row));
            return;
        }
    }
}

void JobPopupMenu::mousePressEvent(QMouseEvent* event)
{
    // With no rows, the click is swallowed so that no empty popup opens.
    if (count() == 0) {
        event->accept();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void JobPopupMenu::showPopup()
{
    if (count() == 0) {
        return;
    }
    QComboBox::showPopup();
}

void JobPopupMenu::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    // open runs once the box is shown; mOpened makes later shows do nothing.
    open();
}
