/*
 * Builds the time entry editing window: places its controls at fixed positions, gives each
 * formatted field its formatter, and fills the fields from the time card passed to editTimeCard. A
 * job is chosen in two ways: the job menu's Changed signal and typing in the job field both look
 * the job up by label in mJobList and pass it to setupForJob. For a fresh entry, setupForJob
 * copies the job's remembered rate, unpaid time and times into the fields, and it shows or hides
 * the overtime controls. mCard, mJobList, mNoteList and mSelectedJob are shared by these handlers,
 * and both job handlers do nothing until editTimeCard has set mJobList.
 */
#include "TimeCardWindow.h"

#include "FixedLayout.h"

#include "controls/HVNJobBevelButtonMenu.h"
#include "controls/SearchableMenu.h"
#include "fields/KXAutoCompleteEditField.h"
#include "fields/KXAutoCompleteList.h"
#include "fields/KXEditCurrencyFormatter.h"
#include "fields/KXEditDateFormatter.h"
#include "fields/KXEditFormatField.h"
#include "fields/KXEditTimeFormatter.h"
#include "fields/KXEditTimeLengthFormatter.h"
#include "fields/StoredTextValidator.h"
#include "platform/Format.h"
#include "platform/widgets/MenuHandlers.h"
#include "platform/widgets/UpDownArrows.h"
#include "store/FieldLimits.h"

#include <QLabel>
#include <QPushButton>

// The window and its controls, filling them from an entry, and choosing its job. Record and
// Cancel are in TimeCardWindowRecord.cpp.

const QStringList TimeCardWindow::kMultiplierRows = {
    QStringLiteral("x1.0"), QStringLiteral("x1.5"), QStringLiteral("x2.0"), QStringLiteral("x2.5"),
    QStringLiteral("x3.0"), QStringLiteral("x3.5"), QStringLiteral("x4.0")};

namespace {

// The fixed window size; every control is placed inside it, e.g. the Record button ends at 328 +
// 102 = 430, leaving a 20-pixel margin on the right.
constexpr int kWidth = 450;
constexpr int kHeight = 344;

// Places a control at its window position, under its name.
template<class W> W* place(W* control, const char* name, int left, int top, int width, int height)
{
    // Each control gets its layout name as its object name, the same as its member's name without
    // the "m".
    control->setObjectName(QString::fromLatin1(name));
    FixedLayout::Place(control, left, top, width, height);
    return control;
}

// A caption that ends just before its field.
QLabel* caption(QWidget* window, const char* name, const char* text, int left, int top, int width)
{
    // Captions are always 20 high. With the field column at 102, "Job:" at left 20 and width 70
    // ends at 90, leaving a 12-pixel gap before its field.
    QLabel* label =
        place(FixedLayout::Label(window, QString::fromUtf8(text)), name, left, top, width, 20);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Returns the control so that the tip can wrap a place call in one expression.
template<class W> W* withTip(W* control, const char* tip)
{
    control->setToolTip(QString::fromUtf8(tip));
    return control;
}

} // namespace

TimeCardWindow::TimeCardWindow(QWidget* parent) : QDialog(parent)
{
    FixedLayout::SetUpDialog(this, QStringLiteral("Edit Time Card"), kWidth, kHeight);
    buildControls();
    // Must follow buildControls: the connections read the control members that buildControls
    // assigns, and they would be null before it.
    wireControls();
    // Each formatted field gets a formatter of its own now, so that all seven are in place
    // (showing their first values) before the window is filled.
    EditDate_Open();
    EditStart_Open();
    EditEnd_Open();
    EditUnpaid_Open();
    EditOvertime_Open();
    EditPayRate_Open();
    EditBonus_Open();
}

TimeCardWindow::~TimeCardWindow()
{
    // The controls are destroyed after this window's own parts: nothing they still report
    // (a focus change while the window goes) may reach the handlers.
    for (QObject* child : findChildren<QObject*>()) {
        // Drops every connection from any child to this window, whatever the signal or slot.
        QObject::disconnect(child, nullptr, this, nullptr);
    }
    // The lambda set in wireControls captures this window; clearing it leaves the job field, which
    // outlives this body, with nothing bound to the window.
    mEditJob->KeyDownHandler = nullptr;
}

void TimeCardWindow::buildControls()
{
    // In tab order: the controls that take the focus.
    mEditJob = withTip(place(new KXAutoCompleteEditField(this), "EditJob", 102, 14, 208, 22),
                       "Select a job from the menu or enter a new job");
    mEditDate = withTip(place(new KXEditFormatField(this), "EditDate", 102, 90, 104, 22),
                        "Enter the date you worked");
    mEditStart = withTip(place(new KXEditFormatField(this), "EditStart", 102, 125, 104, 22),
                         "Enter the time you started working");
    mEditEnd = withTip(place(new KXEditFormatField(this), "EditEnd", 102, 159, 104, 22),
                       "Enter the time you stopped working");
    mEditUnpaid = withTip(place(new KXEditFormatField(this), "EditUnpaid", 102, 193, 104, 22),
                          "Enter the amount of time of all your breaks");
    mEditOvertime = withTip(place(new KXEditFormatField(this), "EditOvertime", 102, 228, 104, 22),
                            "Enter number of overtime hours worked today");
    mEditNote = withTip(place(new KXEditField(this), "EditNote", 102, 262, 328, 22),
                        "Enter any comments about today");
    // The job and note fields take what their records keep, the label on one line.
    StoredTextValidator::Attach(mEditJob, FieldLimits::kLabelBytes, true);
    StoredTextValidator::Attach(mEditNote, FieldLimits::kNoteBytes, false);
    mEditPayRate = withTip(place(new KXEditFormatField(this), "EditPayRate", 340, 89, 90, 22),
                           "Enter your hourly rate");
    mEditBonus = withTip(place(new KXEditFormatField(this), "EditBonus", 340, 123, 90, 22),
                         "Enter any bonus money you earned (non-overtime)");
    mOTMultiplierMenu =
        withTip(place(new SearchableMenu(this), "OTMultiplierMenu", 340, 226, 90, 20),
                "Select the rate your pay is multiplied when you work overtime");
    mOTMultiplierMenu->addItems(kMultiplierRows);
    mOTMultiplierMenu->setCurrentIndex(0);
    // Return presses "Record" wherever the focus is: no button takes Return for itself.
    mRecordBtn = withTip(place(FixedLayout::PushButton(this, QStringLiteral("Record"), true),
                               "RecordBtn", 328, 304, 102, 20),
                         "Save the changes");
    mCancelBtn = withTip(place(FixedLayout::PushButton(this, QStringLiteral("Cancel")), "CancelBtn",
                               236, 304, 80, 20),
                         "Discard the changes");

    // The focus order from the job field to Cancel. Each pair of neighbours is chained, so the
    // twelve controls give eleven setTabOrder calls; the loop starts at 1 so that order[i - 1]
    // exists.
    QWidget* order[] = {mEditJob,    mEditDate,         mEditStart, mEditEnd,
                        mEditUnpaid, mEditOvertime,     mEditNote,  mEditPayRate,
                        mEditBonus,  mOTMultiplierMenu, mRecordBtn, mCancelBtn};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    // The controls that never take the focus.
    caption(this, "StaticText5", "Job:", 20, 15, 70);
    // Sits just right of the job field: 102 + 208 = 310, plus a 4-pixel gap.
    mJobMenu = withTip(place(new HVNJobBevelButtonMenu(this), "JobMenu", 314, 14, 25, 22),
                       "Choose from a list of jobs");
    // A plain-text label shows an ampersand as it stands.
    mStaticText6 =
        place(FixedLayout::Label(this, QStringLiteral("Edit the times & rates for this record...")),
              "StaticText6", 20, 48, 410, 20);
    mStaticText6->setAlignment(Qt::AlignCenter);
    // A copy of the label's own font, made bold, so its size and family stay as they are.
    QFont bold = mStaticText6->font();
    bold.setBold(true);
    mStaticText6->setFont(bold);
    caption(this, "StaticText1", "Date:", 20, 90, 70);
    mLittleArrows1 = place(new UpDownArrows(this), "LittleArrows1", 210, 89, 13, 23);
    caption(this, "StaticText4", "Pay Rate:", 235, 89, 73);
    caption(this, "StaticText2", "Start Time:", 20, 125, 70);
    mLittleArrows2 = place(new UpDownArrows(this), "LittleArrows2", 210, 124, 13, 23);
    caption(this, "StaticPayExtra", "Bonus:", 235, 124, 73);
    caption(this, "StaticText3", "End Time:", 20, 159, 70);
    mLittleArrows3 = place(new UpDownArrows(this), "LittleArrows3", 210, 158, 13, 23);
    caption(this, "StaticText7", "Unpaid:", 20, 192, 70);
    mLittleArrows4 = place(new UpDownArrows(this), "LittleArrows4", 210, 191, 13, 23);
    mOvertimeLabel = caption(this, "OvertimeLabel", "Overtime:", 20, 227, 70);
    mOvertimeArrows = place(new UpDownArrows(this), "OvertimeArrows", 210, 226, 13, 23);
    mOvertimeRateLabel = caption(this, "OvertimeRateLabel", "OT Rate:", 235, 227, 93);
    caption(this, "StaticText8", "Notes:", 20, 263, 70);
}

void TimeCardWindow::wireControls()
{
    connect(mJobMenu, &HVNJobBevelButtonMenu::Changed, this, &TimeCardWindow::JobMenu_Changed);
    connect(mEditJob, &KXEditField::TextChange, this, &TimeCardWindow::EditJob_TextChange);
    mEditJob->KeyDownHandler = [this](const QString& key) { return EditJob_KeyDown(key); };
    connect(mRecordBtn, &QPushButton::clicked, this, &TimeCardWindow::RecordBtn_Action);
    connect(mCancelBtn, &QPushButton::clicked, this, &TimeCardWindow::CancelBtn_Action);
    connect(mLittleArrows1, &UpDownArrows::Up, this, &TimeCardWindow::LittleArrows1_Up);
    connect(mLittleArrows1, &UpDownArrows::Down, this, &TimeCardWindow::LittleArrows1_Down);
    connect(mLittleArrows2, &UpDownArrows::Up, this, &TimeCardWindow::LittleArrows2_Up);
    connect(mLittleArrows2, &UpDownArrows::Down, this, &TimeCardWindow::LittleArrows2_Down);
    connect(mLittleArrows3, &UpDownArrows::Up, this, &TimeCardWindow::LittleArrows3_Up);
    connect(mLittleArrows3, &UpDownArrows::Down, this, &TimeCardWindow::LittleArrows3_Down);
    connect(mLittleArrows4, &UpDownArrows::Up, this, &TimeCardWindow::LittleArrows4_Up);
    connect(mLittleArrows4, &UpDownArrows::Down, this, &TimeCardWindow::LittleArrows4_Down);
    connect(mOvertimeArrows, &UpDownArrows::Up, this, &TimeCardWindow::OvertimeArrows_Up);
    connect(mOvertimeArrows, &UpDownArrows::Down, this, &TimeCardWindow::OvertimeArrows_Down);

    // The fields answer the Edit menu's Select All themselves, and the formatted ones its
    // Paste, which they refuse.
    KXEditFormatField* formatted[] = {mEditDate,     mEditStart,   mEditEnd,  mEditUnpaid,
                                      mEditOvertime, mEditPayRate, mEditBonus};
    // The cast gives the initializer list one element type, since the job field and the note field
    // are of different classes.
    for (KXEditField* field : {static_cast<KXEditField*>(mEditJob), mEditNote}) {
        bindEditMenu(field);
    }
    for (KXEditFormatField* field : formatted) {
        bindEditMenu(field);
        // Only the formatted fields get a Paste handler; the job and note fields get Select All
        // alone.
        MenuHandlers::Of(field).AddMenuHandler(QStringLiteral("EditPaste"),
                                               [field] { return field->EditPaste_Action(); });
    }
}

// Registers Select All on the field's menu handlers and lets the field itself decide which Edit
// menu items are enabled while it has the focus.
void TimeCardWindow::bindEditMenu(KXEditField* field)
{
    MenuHandlers& menus = MenuHandlers::Of(field);
    menus.AddMenuHandler(QStringLiteral("EditSelectAll"),
                         [field] { return field->EditSelectAll_Action(); });
    menus.EnableMenuItems = [field](const MenuEnabler& enable) { field->EnableMenuItems(enable); };
}

// Each formatted field's formatter: a new one of the field's kind, with its defaults.

void TimeCardWindow::EditDate_Open()
{
    mEditDate->setFormatter(std::make_shared<KXEditDateFormatter>());
}

void TimeCardWindow::EditStart_Open()
{
    mEditStart->setFormatter(std::make_shared<KXEditTimeFormatter>());
}

void TimeCardWindow::EditEnd_Open()
{
    mEditEnd->setFormatter(std::make_shared<KXEditTimeFormatter>());
}

void TimeCardWindow::EditUnpaid_Open()
{
    mEditUnpaid->setFormatter(std::make_shared<KXEditTimeLengthFormatter>());
}

void TimeCardWindow::EditOvertime_Open()
{
    mEditOvertime->setFormatter(std::make_shared<KXEditTimeLengthFormatter>());
}

void TimeCardWindow::EditPayRate_Open()
{
    mEditPayRate->setFormatter(std::make_shared<KXEditCurrencyFormatter>());
}

void TimeCardWindow::EditBonus_Open()
{
    mEditBonus->setFormatter(std::make_shared<KXEditCurrencyFormatter>());
}

// The arrows step their fields; the focus stays where it is.

void TimeCardWindow::LittleArrows1_Up()
{
    mEditDate->Increment();
}

void TimeCardWindow::LittleArrows1_Down()
{
    mEditDate->Decrement();
}

void TimeCardWindow::LittleArrows2_Up()
{
    mEditStart->Increment();
}

void TimeCardWindow::LittleArrows2_Down()
{
    mEditStart->Decrement();
}

void TimeCardWindow::LittleArrows3_Up()
{
    mEditEnd->Increment();
}

void TimeCardWindow::LittleArrows3_Down()
{
    mEditEnd->Decrement();
}

void TimeCardWindow::LittleArrows4_Up()
{
    mEditUnpaid->Increment();
}

void TimeCardWindow::LittleArrows4_Down()
{
    mEditUnpaid->Decrement();
}

void TimeCardWindow::OvertimeArrows_Up()
{
    mEditOvertime->Increment();
}

void TimeCardWindow::OvertimeArrows_Down()
{
    mEditOvertime->Decrement();
}

// mid(1) drops the leading "x", so "x2.5" gives the text "2.5" and then the number 2.5.
float TimeCardWindow::getMultiplier() const
{
    // "x1.5": the number after the "x".
    return static_cast<float>(Val(mOTMultiplierMenu->currentText().mid(1)));
}

// A card counts as fresh when it has no stored block yet or is flagged new. With no card, it is
// never fresh.
bool TimeCardWindow::isFresh() const
{
    return mCard && (mCard->Pointer == HVNBlock::kNone || mCard->isNew);
}

// A null card is stored and nothing else happens, leaving the fields as they were. A card with no
// document gets an empty job list, so every later lookup by label or identifier finds nothing.
void TimeCardWindow::editTimeCard(const HVNTimeCardPtr& card)
{
    mCard = card;
    if (!mCard) {
        return;
    }
    const HVNDocumentPtr document = mCard->DataDocument();
    mJobList = document ? document->GetJobList() : std::make_shared<HVNJobList>();

    // Both the date and the start field take StartTime; their formatters show the day and the time
    // of day.
    mEditDate->setValue(Variant(mCard->StartTime));
    mEditStart->setValue(Variant(mCard->StartTime));
    mEditEnd->setValue(Variant(mCard->EndTime));
    mEditPayRate->setValue(Variant(mCard->Rate));
    mEditBonus->setValue(Variant(mCard->Bonus));
    mEditUnpaid->setValue(Variant(mCard->Unpaid));
    // The overtime field takes seconds: 2 hours and 30 minutes give 2 * 3600 + 30 * 60 = 9000.
    mEditOvertime->setValue(Variant(mCard->OTHours * 3600 + mCard->OTMinutes * 60));

    // A multiplier the menu does not offer (0 for a new entry) shows the first row.
    mOTMultiplierMenu->SelectBySearch(QStringLiteral("x") +
                                      Format(mCard->OTMultiplier, QStringLiteral("0.0")));
    // For example, a new entry's 0 searches for "x0.0", which no row matches.
    if (mOTMultiplierMenu->currentIndex() < 0) {
        mOTMultiplierMenu->setCurrentIndex(0);
    }

    // BuildJobMenu may call setupForJob, which reads isFresh and overwrites the rate, unpaid time
    // and times; the note is loaded after it. With no jobs at all, the job field offers "Untitled
    // Job", selected so that typing replaces it.
    BuildJobMenu();
    LoadNote();
    mEditJob->SelectAll();
    if (mJobList->Item.empty()) {
        mEditJob->setText(QStringLiteral("Untitled Job"));
        mEditJob->SelectAll();
    }
}

void TimeCardWindow::BuildJobMenu()
{
    // Made here with the list's own type, so that the menu, which only holds it, lets go of
    // it with the right deleter.
    auto phrases = std::make_shared<KXAutoCompleteList>();
    mJobMenu->AutoCompleteList = phrases;
    for (const HVNJobPtr& job : mJobList->Item) {
        // Disabled jobs are left out of both the menu rows and the completion phrases.
        if (!job->Disabled) {
            mJobMenu->AddRow(job->ShownLabel());
            phrases->addPhrase(job->ShownLabel());
        }
    }
    // Counted with the disabled jobs: two jobs, one of them disabled, give an enabled menu of
    // one row.
    mJobMenu->setEnabled(mJobList->Item.size() >= 2);

    // The lookup by identifier searches every job, disabled ones included, so an entry on a
    // disabled job still shows that job's label. An identifier that matches no job empties the
    // field.
    if (const HVNJobPtr job = mJobList->jobByIDMatch(mCard->Job)) {
        mEditJob->setText(job->ShownLabel());
        setupForJob(job);
    } else {
        mEditJob->setText(QString());
    }
    mEditJob->setDataSource(phrases);
}

void TimeCardWindow::LoadNote()
{
    const HVNDocumentPtr document = mCard->DataDocument();
    // A card with no document gets an empty note list, so no note is found.
    mNoteList = document ? document->GetNoteList() : std::make_shared<HVNNoteList>();
    // When no note has the card's identifier, the note field keeps whatever text it had.
    if (const HVNNoteBlockPtr note = mNoteList->noteByIDMatch(mCard->Note)) {
        mEditNote->setText(note->Text);
    }
}

void TimeCardWindow::setupForJob(const HVNJobPtr& job)
{
    // Nothing happens before editTimeCard has stored a card.
    if (!job || !mCard) {
        return;
    }
    if (isFresh()) {
        // The job's remembered values replace what the fields show; a timer's entry keeps the
        // start and end its timer measured.
        mEditPayRate->setValue(Variant(job->LastRate));
        mEditUnpaid->setValue(Variant(job->LastUnpaid));
        if (!std::dynamic_pointer_cast<HVNTimerBlock>(mCard)) {
            mEditEnd->setValue(Variant(job->LastEnd));
            mEditStart->setValue(Variant(job->LastStart));
        }
    }
    // Keeps the menu's selected row in step with the label in the field, whichever of the two
    // chose the job.
    mJobMenu->SelectBySearch(mEditJob->text());
    const bool overtime = job->CalculateOvertime;
    for (QWidget* control :
         {static_cast<QWidget*>(mOvertimeLabel), static_cast<QWidget*>(mEditOvertime),
          static_cast<QWidget*>(mOvertimeArrows), static_cast<QWidget*>(mOvertimeRateLabel),
          static_cast<QWidget*>(mOTMultiplierMenu)}) {
        // Hiding the overtime controls leaves their values as they are; only their visibility
        // follows the job's overtime setting.
        control->setVisible(overtime);
    }
}

void TimeCardWindow::JobMenu_Changed(const QString& text)
{
    // The chosen row's label is selected, so typing replaces it.
    mEditJob->setText(text);
    mEditJob->SelectAll();
    if (!mJobList) {
        return;
    }
    // When the label matches no job, the field shows the text but the other fields are not
    // changed.
    if (const HVNJobPtr job = mJobList->jobByLabelMatch(text)) {
        setupForJob(job);
    }
}

void TimeCardWindow::EditJob_TextChange()
{
    const QString text = mEditJob->text();
    // Emptying the field keeps mSelectedJob, so retyping the same job does not reapply its values.
    if (text.isEmpty() || !mJobList) {
        return;
    }
    const HVNJobPtr job = mJobList->jobByLabelMatch(text);
    // While the text still resolves to the job already applied, the fields are not reset. Without
    // this check, each keystroke that kept the match would overwrite a rate the user had just
    // edited.
    if (job && job == mSelectedJob) {
        return;
    }
    // Text that matches no job clears mSelectedJob, so matching that job again later applies its
    // values once more.
    mSelectedJob = job;
    if (job) {
        setupForJob(job);
    }
}

bool TimeCardWindow::EditJob_KeyDown(const QString&)
{
    // Every key goes on to the field and its completion.
    return false;
}
