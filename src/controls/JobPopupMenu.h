#pragma once

#include "model/HVNJobList.h"

#include <QComboBox>
#include <cstdint>
#include <optional>
#include <vector>

// A pop-up menu of jobs used as a job filter. Its rows are the enabled jobs of a job list, in
// the list's order, after a first row "All Jobs" (job -1) when the list holds at least two
// jobs, disabled ones counted. The menu keeps the job of every row and answers the selected
// one.
//
// `Change` is raised for every change of the selected row, by the user or by code
// (`SelectByID`, `RefreshList`), except the menu's own selection of "All Jobs" while it opens.
// `RefreshList` raises it at most once, after the rows are rebuilt, and only when the selected
// row or its job differs from before, so the owner never sees the menu half-built.
//
// A press on a menu without rows opens nothing.
class JobPopupMenu : public QComboBox
{
    Q_OBJECT

public:
    explicit JobPopupMenu(QWidget* parent = nullptr);

    // The text of the row that stands for every job, and its job identifier.
    static QString AllJobsText();
    static constexpr int64_t kAllJobs = -1;

    // Opens the menu: adds the row "All Jobs" and selects it without raising `Change`, then
    // raises `Open`. The menu opens once, here, at its first showing or at its first
    // `RefreshList`, whichever comes first, so that the rows of a menu filled before it was
    // shown are not joined later by a second "All Jobs".
    void open();

    // The job of the selected row: -1 for "All Jobs", and -1 when no row is selected.
    int64_t GetSelectedID() const;
    // Rebuilds the rows from a job list, keeping the selected job when it is still listed;
    // otherwise (or when "All Jobs" was selected) the first row is selected.
    void RefreshList(const HVNJobList& jobs);
    // Selects the first row of that job; nothing changes when no row has it.
    void SelectByID(int64_t id);

    // The job of every row, in row order.
    const std::vector<int64_t>& IDList() const { return mIDList; }

    // Opens the list of rows (from the keyboard too), unless there are none.
    void showPopup() override;

signals:
    void Change();
    void Open();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void addRow(const QString& text, int64_t id);
    // The selected row's job; none when no row is selected.
    std::optional<int64_t> selectedJob() const;

    std::vector<int64_t> mIDList;
    bool mOpened = false;
    // Set while the menu changes its own rows: the selection changes that this causes are not
    // passed on as they come.
    bool mChangingRows = false;
};
