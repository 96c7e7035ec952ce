#include "QuickEntryWindow.h"

#include "FixedLayout.h"
#include "fields/KXAutoCompleteEditField.h"
#include "fields/KXAutoCompleteList.h"
#include "fields/StoredTextValidator.h"
#include "platform/Date.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/Variant.h"
#include "platform/widgets/ModalWindows.h"
#include "store/FieldLimits.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// An editable combo box whose field completes typed text from its rows in the field itself,
// as the editor's job field does: no list opens while typing, so no click is lost closing one.
QComboBox* comboBox(QWidget* parent, KXAutoCompleteEditField*& field)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setFont(parent->font());
    field = new KXAutoCompleteEditField(combo);
    combo->setLineEdit(field);
    combo->setCompleter(nullptr);
    // Return presses "Save"; it never adds the typed text as a row.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(10);
    return combo;
}

// The rows of a combo box as the phrases its field completes from.
void completeFromRows(QComboBox* combo, KXAutoCompleteEditField* field)
{
    auto phrases = std::make_shared<KXAutoCompleteList>();
    for (int row = 0; row < combo->count(); ++row) {
        phrases->addPhrase(combo->itemText(row));
    }
    field->setDataSource(phrases);
}

// The number of the minutes text for a step, toward zero; 0 for a text that is no number.
int64_t stepBase(const QString& text)
{
    return Variant(QuickEntryWindow::MinutesNumber(text).value_or(0.0)).Int64Value();
}

// A moment `seconds` away from `from`, or nothing when no date can hold it.
std::optional<Date> shifted(const Date& from, double seconds)
{
    const double target = from.TotalSeconds() + seconds;
    const Date moment = Date::fromTotalSeconds(target);
    if (!std::isfinite(target) || moment.TotalSeconds() != target) {
        return std::nullopt;
    }
    return moment;
}

} // namespace

QuickEntryWindow::QuickEntryWindow(QWidget* parent) : QDialog(parent)
{
    FixedLayout::SetUpDialog(this, QStringLiteral("Quick Entry"), 550, 125);
    CreateControls();
}

QuickEntryWindow::~QuickEntryWindow() = default;

void QuickEntryWindow::CreateControls()
{
    StaticText1 = FixedLayout::Label(this, QStringLiteral("Job"));
    FixedLayout::Place(StaticText1, 20, 14, 100, 20);
    jobField = comboBox(this, mJobEdit);
    // The label field takes what a job's label keeps, on one line.
    StoredTextValidator::Attach(mJobEdit, FieldLimits::kLabelBytes, true);
    FixedLayout::Place(jobField, 20, 38, 141, 20);

    StaticText2 = FixedLayout::Label(this, QStringLiteral("Minutes"));
    FixedLayout::Place(StaticText2, 173, 14, 100, 20);
    timeField = comboBox(this, mMinutesEdit);
    // The step keys reach the handler before the field and its completion.
    mMinutesEdit->KeyDownHandler = [this](const QString& key) {
        return timeField_KeyDown(timeField, key);
    };
    FixedLayout::Place(timeField, 173, 38, 100, 20);

    StaticText3 = FixedLayout::Label(this, QStringLiteral("Note"));
    FixedLayout::Place(StaticText3, 285, 14, 76, 20);
    noteField = new QLineEdit(this);
    StoredTextValidator::Attach(noteField, FieldLimits::kNoteBytes, false);
    FixedLayout::Place(noteField, 285, 38, 245, 22);

    startingNowOption = FixedLayout::RadioButton(this, QStringLiteral("Starting Now"));
    FixedLayout::Place(startingNowOption, 20, 85, 112, 20);
    endingNowOption = FixedLayout::RadioButton(this, QStringLiteral("Ending Now"));
    FixedLayout::Place(endingNowOption, 144, 85, 105, 20);
    auto* options = new QButtonGroup(this);
    options->addButton(startingNowOption);
    options->addButton(endingNowOption);
    endingNowOption->setChecked(true);

    cancelButton = FixedLayout::PushButton(this, QStringLiteral("Cancel"));
    FixedLayout::Place(cancelButton, 358, 85, 80, 20);
    actionButton = FixedLayout::PushButton(this, QStringLiteral("Save"), true);
    FixedLayout::Place(actionButton, 450, 85, 80, 20);

    setTabOrder(jobField, timeField);
    setTabOrder(timeField, noteField);
    setTabOrder(noteField, startingNowOption);
    setTabOrder(startingNowOption, endingNowOption);
    setTabOrder(endingNowOption, actionButton);
    setTabOrder(actionButton, cancelButton);

    connect(actionButton, &QPushButton::clicked, this, &QuickEntryWindow::actionButton_Action);
    connect(cancelButton, &QPushButton::clicked, this, &QuickEntryWindow::cancelButton_Action);
}

void QuickEntryWindow::setDocument(const HVNDocumentPtr& document)
{
    mDocument = document;
}

HVNTimeCardPtr QuickEntryWindow::DoQuickEntry(QWidget* parent, const HVNJobPtr& job)
{
    if (mDocument) {
        const HVNJobListPtr jobs = mDocument->GetJobList();
        for (const HVNJobPtr& listed : jobs->Item) {
            jobField->addItem(listed->ShownLabel());
        }
    }
    completeFromRows(jobField, mJobEdit);
    jobField->setEditText(job ? job->ShownLabel() : QString());
    // The field has the focus when the window opens: what the user types replaces the job
    // offered instead of running on from its end.
    jobField->lineEdit()->selectAll();
    for (int64_t i = 1; i <= 10; ++i) {
        timeField->addItem(Format(double(i * kMinuteStep), QStringLiteral("#")));
    }
    completeFromRows(timeField, mMinutesEdit);
    timeField->setEditText(QStringLiteral("15"));

    ShowModal::Within(*this, parent);
    return mResult;
}

QString QuickEntryWindow::TooLongText()
{
    return QStringLiteral("The time is too long. Enter fewer minutes.");
}

std::optional<double> QuickEntryWindow::MinutesNumber(const QString& text)
{
    const QString mark = QLocale::system().decimalPoint();
    const QString decimal = mark == QStringLiteral(".")
                                ? QStringLiteral("\\.")
                                : QStringLiteral("[.") + QRegularExpression::escape(mark) + "]";
    const QRegularExpression number(QStringLiteral("^\\s*[+-]?([0-9]+(%1[0-9]*)?|%1[0-9]+)"
                                                   "([eE][+-]?[0-9]+)?\\s*$")
                                        .arg(decimal));
    if (!number.match(text).hasMatch()) {
        return std::nullopt;
    }
    QString plain = text.trimmed();
    plain.replace(mark, QStringLiteral("."));
    return Val(plain);
}

bool QuickEntryWindow::timeField_KeyDown(QComboBox* field, const QString& key)
{
    const int64_t n = stepBase(field->currentText());
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    int64_t stepped = 0;
    if (key == QStringLiteral("+") || key == QStringLiteral("=")) {
        stepped = n > kMax - kMinuteStep ? kMax : n + kMinuteStep;
    } else if (key == QStringLiteral("-")) {
        stepped = std::max(n < kMin + kMinuteStep ? kMin : n - kMinuteStep, kMinuteStep);
    } else {
        return false;
    }
    field->setEditText(QString::number(stepped));
    field->lineEdit()->selectAll();
    return true;
}

void QuickEntryWindow::actionButton_Action()
{
    if (!mDocument) {
        return;
    }
    const QString label = jobField->currentText();
    HVNJobPtr job = mDocument->GetJobList()->jobByLabelMatch(label);
    // An empty job field names no job; it would only make a stray "Untitled" one.
    if (!job && label.trimmed().isEmpty()) {
        MessageBox::Show(QStringLiteral("You must select a job before clicking save."));
        return;
    }
    const std::optional<double> number = MinutesNumber(timeField->currentText());
    if (!number) {
        MessageBox::Show(QStringLiteral("You must enter time in whole minutes."));
        return;
    }
    const Date now;
    // Fractions of a minute are dropped.
    const double minutes = std::trunc(*number);
    if (!(minutes >= 1)) {
        MessageBox::Show(QStringLiteral("You must enter at least one minute."));
        return;
    }
    const double seconds = minutes * 60.0;
    std::optional<Date> start = now;
    std::optional<Date> end = now;
    if (startingNowOption->isChecked()) {
        end = shifted(now, seconds);
    } else if (endingNowOption->isChecked()) {
        start = shifted(now, -seconds);
    } else {
        MessageBox::Show(QStringLiteral("Invalid starting and ending settings."));
        return;
    }
    // So many minutes that no date holds the other end.
    if (!start || !end) {
        MessageBox::Show(TooLongText());
        return;
    }

    // Written in this order: the new job, the note, the entry. When a write fails the store
    // has said why, and the window stays open for another try or "Cancel"; a job already
    // written is found by its label then.
    if (!job) {
        job = mDocument->NewJob();
        job->Label = label;
        if (!job->DoCommit()) {
            return;
        }
    }
    const HVNTimeCardPtr entry = mDocument->NewTimeCard();
    entry->Job = job->ID();
    entry->StartTime = *start;
    entry->EndTime = *end;
    // Every quick entry gets a note of its own, an empty note field included.
    const HVNNoteBlockPtr note = mDocument->NewNote();
    note->Text = noteField->text();
    if (!note->DoCommit()) {
        return;
    }
    entry->Note = note->ID();
    if (!entry->DoCommit()) {
        return;
    }
    mResult = entry;
    accept();
}

void QuickEntryWindow::cancelButton_Action()
{
    QDialog::reject();
}

void QuickEntryWindow::reject()
{
    cancelButton_Action();
}
