#include "JobListWindow.h"

#include "FixedLayout.h"
#include "JobDeleteWindow.h"
#include "controls/NSListBox.h"
#include "documents/HVNDocument.h"
#include "fields/KXEditCurrencyFormatter.h"
#include "fields/KXEditField.h"
#include "fields/KXEditFormatField.h"
#include "fields/StoredTextArea.h"
#include "fields/StoredTextValidator.h"
#include "platform/widgets/ModalWindows.h"
#include "store/BlockDocument.h"
#include "store/FieldLimits.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidgetItem>
#include <optional>

namespace {

// Where the job fields' panel lies in the window.
constexpr int kPanelLeft = 207;
constexpr int kPanelTop = 0;

// Where a row's check box lies in the list's viewport.
QRect checkBoxRect(NSListBox* list, QTreeWidgetItem* item)
{
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.checkState = item->checkState(0);
    option.text = item->text(0);
    option.font = list->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.widget = list;
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
}

} // namespace

JobListWindow::JobListWindow(QWidget* parent) : QDialog(parent)
{
    FixedLayout::SetUpDialog(this, QStringLiteral("Job List"), 539, 343);
    CreateControls();
}

JobListWindow::~JobListWindow() = default;

void JobListWindow::CreateControls()
{
    WindowLabel = FixedLayout::Label(this, QStringLiteral("Select a job and edit the options."),
                                     QStringLiteral("SmallSystem"));
    WindowLabel->setWordWrap(true);
    FixedLayout::Place(WindowLabel, 20, 14, 184, 16);

    JobList = new NSListBox(this);
    FixedLayout::Place(JobList, 20, 44, 184, 247);
    JobList->setColumnCount(1);
    JobList->setHeaderHidden(true);
    JobList->setSortingEnabled(false);
    JobList->setDefaultRowHeight(20);
    JobList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    JobList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    AddJobBtn = FixedLayout::PushButton(this, QStringLiteral("New"));
    FixedLayout::Place(AddJobBtn, 20, 303, 70, 20);
    RemoveJobBtn = FixedLayout::PushButton(this, QStringLiteral("Delete"));
    FixedLayout::Place(RemoveJobBtn, 102, 303, 70, 20);
    PushButton2 = FixedLayout::PushButton(this, QStringLiteral("Cancel"));
    FixedLayout::Place(PushButton2, 347, 303, 80, 20);
    PushButton1 = FixedLayout::PushButton(this, QStringLiteral("Save"), true);
    FixedLayout::Place(PushButton1, 439, 303, 80, 20);

    // A plain container that draws nothing; disabling it disables every job field.
    OptionPanel = new QWidget(this);
    FixedLayout::Place(OptionPanel, kPanelLeft, kPanelTop, 333, 291);
    const auto inPanel = [](QWidget* control, int left, int top, int width, int height) {
        FixedLayout::Place(control, left, top, width, height, kPanelLeft, kPanelTop);
    };

    StaticText3 = FixedLayout::Label(OptionPanel, QStringLiteral("Label:"));
    StaticText3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inPanel(StaticText3, 216, 45, 74, 20);
    EditJobLabel = new KXEditField(OptionPanel);
    inPanel(EditJobLabel, 302, 44, 217, 22);
    StoredTextValidator::Attach(EditJobLabel, FieldLimits::kLabelBytes, true);

    StaticText4 = FixedLayout::Label(OptionPanel, QStringLiteral("Notes:"));
    StaticText4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inPanel(StaticText4, 216, 80, 74, 20);
    EditJobNote = new StoredTextArea(kNotesLimit, FieldLimits::kDescriptionBytes, OptionPanel);
    inPanel(EditJobNote, 302, 78, 217, 134);
    EditJobNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EditJobNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EditJobNote->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next field instead of being typed.
    EditJobNote->setTabChangesFocus(true);

    StaticText5 = FixedLayout::Label(OptionPanel, QStringLiteral("Default Pay Rate:"));
    inPanel(StaticText5, 302, 224, 113, 20);
    EditPayRate = new KXEditFormatField(OptionPanel);
    inPanel(EditPayRate, 427, 224, 92, 22);

    CalcOvertimeBox = FixedLayout::CheckBox(OptionPanel, QStringLiteral("Calculate Overtime"));
    inPanel(CalcOvertimeBox, 302, 256, 160, 20);

    setTabOrder(JobList, EditJobLabel);
    setTabOrder(EditJobLabel, EditJobNote);
    setTabOrder(EditJobNote, EditPayRate);
    setTabOrder(EditPayRate, CalcOvertimeBox);
    setTabOrder(CalcOvertimeBox, AddJobBtn);
    setTabOrder(AddJobBtn, RemoveJobBtn);
    setTabOrder(RemoveJobBtn, PushButton2);
    setTabOrder(PushButton2, PushButton1);

    connect(PushButton1, &QPushButton::clicked, this, &JobListWindow::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &JobListWindow::PushButton2_Action);
    connect(JobList, &NSListBox::Open, this, &JobListWindow::JobList_Open);
    connect(JobList, &QTreeWidget::itemSelectionChanged, this, &JobListWindow::JobList_Change);
    connect(JobList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        JobList_CellAction(JobList->indexOfTopLevelItem(item), column);
    });
    JobList->MouseDown = [this](int64_t x, int64_t y) { return JobList_MouseDown(x, y); };
    connect(CalcOvertimeBox, &QCheckBox::toggled, this, &JobListWindow::CalcOvertimeBox_Action);
    connect(EditPayRate, &KXEditFormatField::TextChanged, this,
            &JobListWindow::EditPayRate_TextChanged);
    connect(EditJobNote, &QPlainTextEdit::textChanged, this,
            &JobListWindow::EditJobNote_TextChange);
    connect(EditJobLabel, &KXEditField::TextChange, this, &JobListWindow::EditJobLabel_TextChange);
    connect(AddJobBtn, &QPushButton::clicked, this, &JobListWindow::AddJobBtn_Action);
    connect(RemoveJobBtn, &QPushButton::clicked, this, &JobListWindow::RemoveJobBtn_Action);

    // The pay-rate field gets its formatter before setup puts a rate into it.
    EditPayRate_Open();
    JobList->open();
    RemoveJobBtn->setEnabled(false);
}

// ---- Filling the list and showing the selected job ---------------------------------------

void JobListWindow::setup(const HVNJobListPtr& list, int64_t jobID)
{
    mList = list;
    JobList->clear();
    // Emptying the list takes the selection with it.
    JobList_Change();
    if (!mList) {
        return;
    }
    for (const HVNJobPtr& job : mList->Item) {
        auto* row = new QTreeWidgetItem(QStringList{job->ShownLabel()});
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Set before the row is in the list, so that it is not taken for a click.
        row->setCheckState(0, job->Disabled ? Qt::Unchecked : Qt::Checked);
        JobList->addTopLevelItem(row);
        // The job is loaded at once, while the later rows are still to come.
        if (job->ID() == jobID) {
            JobList->setCurrentItem(row);
        }
    }
    if (JobList->ListIndex() < 0 && JobList->topLevelItemCount() > 0) {
        JobList->setCurrentItem(JobList->topLevelItem(0));
    }
}

void JobListWindow::UpdateUI()
{
    if (!mSelectedJob) {
        // The handlers do nothing meanwhile: no job is selected.
        EditJobLabel->setText(QString());
        EditJobNote->setText(QString());
        EditPayRate->setText(QString());
        CalcOvertimeBox->setChecked(false);
        return;
    }
    // Each field's handler writes the value straight back into the job. What comes back
    // changed: the rate, rounded to cents by the currency field, and a description read from
    // the file longer than the notes field takes, cut to the field's first 250 characters.
    const HVNJobPtr job = mSelectedJob;
    EditJobLabel->setText(job->ShownLabel());
    EditJobNote->setText(job->Description);
    EditPayRate->setValue(Variant(job->LastRate));
    CalcOvertimeBox->setChecked(job->CalculateOvertime);
}

void JobListWindow::JobList_Open()
{
    OptionPanel->setEnabled(JobList->ListIndex() >= 0);
}

void JobListWindow::JobList_Change()
{
    const int64_t row = JobList->ListIndex();
    mSelectedJob.reset();
    if (row >= 0 && mList && row < static_cast<int64_t>(mList->Item.size())) {
        mSelectedJob = mList->Item[static_cast<std::size_t>(row)];
    }
    RemoveJobBtn->setEnabled(row >= 0);
    OptionPanel->setEnabled(mSelectedJob != nullptr);
    UpdateUI();
}

bool JobListWindow::JobList_MouseDown(int64_t x, int64_t y)
{
    const QPoint at = JobList->viewport()->mapFrom(JobList, QPoint(int(x), int(y)));
    QTreeWidgetItem* row = JobList->itemAt(at);
    if (!row || !checkBoxRect(JobList, row).contains(at)) {
        return false;
    }
    row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return true;
}

void JobListWindow::JobList_CellAction(int64_t row, int64_t column)
{
    if (column != 0 || !mList || row < 0 || row >= static_cast<int64_t>(mList->Item.size())) {
        return;
    }
    const QTreeWidgetItem* item = JobList->topLevelItem(static_cast<int>(row));
    mList->Item[static_cast<std::size_t>(row)]->Disabled = item->checkState(0) != Qt::Checked;
}

// ---- The job fields ------------------------------------------------------------------------

void JobListWindow::CalcOvertimeBox_Action()
{
    if (mSelectedJob) {
        mSelectedJob->CalculateOvertime = CalcOvertimeBox->isChecked();
    }
}

void JobListWindow::EditPayRate_TextChanged()
{
    if (mSelectedJob) {
        mSelectedJob->LastRate = EditPayRate->getValue().DoubleValue();
    }
}

void JobListWindow::EditPayRate_Open()
{
    EditPayRate->setFormatter(std::make_shared<KXEditCurrencyFormatter>());
}

void JobListWindow::EditJobNote_TextChange()
{
    // The field takes no more than the description keeps.
    if (mSelectedJob) {
        mSelectedJob->Description = EditJobNote->toPlainText();
    }
}

void JobListWindow::EditJobLabel_TextChange()
{
    if (!mSelectedJob) {
        return;
    }
    // A label stored with a TAB or a line break shows with spaces; the label changes only
    // when the user changes what the field shows.
    const QString text = EditJobLabel->text();
    if (text != mSelectedJob->ShownLabel()) {
        mSelectedJob->Label = text;
    }
    if (QTreeWidgetItem* row = JobList->topLevelItem(static_cast<int>(JobList->ListIndex()))) {
        row->setText(0, mSelectedJob->ShownLabel());
    }
}

// ---- The buttons ---------------------------------------------------------------------------

void JobListWindow::AddJobBtn_Action()
{
    if (!mList || !mList->Document) {
        return;
    }
    const HVNJobPtr job = mList->Document->NewJob();
    job->Label = QStringLiteral("Untitled Job");
    job->OvertimeExceed = 40.0f;
    job->OvertimeMultiplier = 1.5f;
    job->OvertimeHourlyUnit = false;
    job->FirstDayOfWeek = 2;
    // A job that could not be written is not listed: "Save" would otherwise write it as if
    // it had been there all along.
    if (!job->DoCommit()) {
        return;
    }
    mList->Item.push_back(job);
    setup(mList, -1);
    JobList->setCurrentItem(JobList->topLevelItem(JobList->topLevelItemCount() - 1));
    EditJobLabel->setFocus(Qt::OtherFocusReason);
    EditJobLabel->SelectAll();
}

void JobListWindow::RemoveJobBtn_Action()
{
    if (!mSelectedJob || !mList) {
        return;
    }
    const HVNJobPtr job = mSelectedJob;
    const int64_t id = job->ID();
    JobDeleteWindow::Instance()->theJob = job;
    ShowModal::Within(*JobDeleteWindow::Instance(), this);
    if (job->isDeleted()) {
        mList->deleteByIDMatch(id);
        setup(mList, -1);
    }
}

void JobListWindow::finishEditing()
{
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
        focused->clearFocus();
    }
}

void JobListWindow::PushButton1_Action()
{
    finishEditing();
    if (mList) {
        // All the jobs in one opening of the file and one flush at the end, not one of each
        // per job. A failure, of a commit or of the flush, stops the save: the store has shown
        // why, and the user's edits stay for another try or "Cancel".
        std::optional<BlockDocument::WriteGroup> group;
        if (mList->Document) {
            group.emplace(*mList->Document);
        }
        for (const HVNJobPtr& job : mList->Item) {
            if (!job->DoCommit()) {
                return;
            }
        }
        if (group && !group->End()) {
            return;
        }
    }
    accept();
}

void JobListWindow::PushButton2_Action()
{
    finishEditing();
    if (mList) {
        for (const HVNJobPtr& job : mList->Item) {
            job->DoRollback();
        }
    }
    QDialog::reject();
}

void JobListWindow::reject()
{
    PushButton2_Action();
}
