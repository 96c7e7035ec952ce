#include "PrintOptionsWindow.h"

#include "CalSelectWindow.h"
#include "controls/JobPopupMenu.h"
#include "fields/KXEditField.h"
#include "platform/DateParser.h"
#include "platform/MessageBox.h"
#include "platform/widgets/CanvasKit.h"
#include "platform/widgets/ModalWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

namespace {

// A pop-up menu that asks its owner before it opens, by a click or from the keyboard
// (`MouseDown`; true keeps it closed), and tells it when it closed without a choice.
class PresetPopupMenu : public QComboBox
{
public:
    using QComboBox::QComboBox;

    std::function<bool()> MouseDown;
    std::function<void()> ClosedWithoutChoice;

    void showPopup() override
    {
        if (MouseDown && MouseDown()) {
            return;
        }
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        // The row chosen is taken after the list has closed; whether there was one is known
        // once the events of the closing are handled.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (currentIndex() < 0 && ClosedWithoutChoice) {
                    ClosedWithoutChoice();
                }
            },
            Qt::QueuedConnection);
    }
};

QLabel* makeLabel(QWidget* parent, const QString& text, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFont(CanvasKit::Font(QStringLiteral("System"), 0));
    return label;
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

PrintOptionsWindow::PrintOptionsWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Print Options"));
    // A title bar with a minimise button only: OK and Cancel are the ways out, and the window
    // keeps its size. Without the customising hint Qt would ask the window manager for every
    // function, close and maximise included.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(kWidth, kHeight);
    setSizeGripEnabled(false);
    setFont(CanvasKit::Font(QStringLiteral("System"), 0));
    CreateControls();
}

PrintOptionsWindow::~PrintOptionsWindow() = default;

// ---- Building the dialog ----------------------------------------------------------------

void PrintOptionsWindow::CreateControls()
{
    mStaticText3 = makeLabel(this, QStringLiteral("Select Job:"), Qt::AlignRight);
    mStaticText3->setGeometry(62, 14, 100, 20);
    mJobListMenu = new JobPopupMenu(this);
    mJobListMenu->setGeometry(174, 14, 198, 20);
    connect(mJobListMenu, &JobPopupMenu::Change, this, &PrintOptionsWindow::JobListMenu_Change);

    mStaticText6 = makeLabel(this, QStringLiteral("Report Title:"), Qt::AlignRight);
    mStaticText6->setGeometry(42, 48, 120, 20);
    mEditTitle = new KXEditField(this);
    mEditTitle->setGeometry(174, 46, 198, 22);
    mEditTitle->setText(QStringLiteral("Untitled Report"));
    connect(mEditTitle, &KXEditField::LostFocus, this, &PrintOptionsWindow::EditTitle_LostFocus);

    mPrintMode = new QTabWidget(this);
    mPrintMode->setGeometry(20, 80, 410, 193);
    auto* allPage = new QWidget;
    auto* rangePage = new QWidget;
    mPrintMode->addTab(allPage, QStringLiteral("All"));
    mPrintMode->addTab(rangePage, QStringLiteral("Range"));
    mPrintMode->setCurrentIndex(kAllPage);

    mStaticText1 =
        makeLabel(allPage, QStringLiteral("This will print all the items in the selected job."),
                  Qt::AlignLeft);
    mStaticText1->setWordWrap(true);
    mStaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mStaticText2 =
        makeLabel(rangePage,
                  QStringLiteral("Only the items from the selected job and range will be printed."),
                  Qt::AlignLeft);
    mStaticText2->setWordWrap(true);
    mStaticText2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    mStaticText7 = makeLabel(rangePage, QStringLiteral("Presets:"), Qt::AlignRight);
    auto* presets = new PresetPopupMenu(rangePage);
    mRangePresetMenu = presets;
    presets->MouseDown = [this] { return RangePresetMenu_MouseDown(); };
    presets->ClosedWithoutChoice = [this] { ResetPresetMenu(); };
    connect(mRangePresetMenu, &QComboBox::currentIndexChanged, this,
            &PrintOptionsWindow::RangePresetMenu_Change);
    RangePresetMenu_Open();

    mStaticText4 = makeLabel(rangePage, QStringLiteral("From Date:"), Qt::AlignRight);
    mEditRangeFrom = new KXEditField(rangePage);
    connect(mEditRangeFrom, &KXEditField::LostFocus, this,
            &PrintOptionsWindow::EditRangeFrom_LostFocus);
    mStaticText5 = makeLabel(rangePage, QStringLiteral("To Date:"), Qt::AlignRight);
    mEditRangeTo = new KXEditField(rangePage);
    connect(mEditRangeTo, &KXEditField::LostFocus, this,
            &PrintOptionsWindow::EditRangeTo_LostFocus);

    // The picker buttons: a small drop-down arrow, never the keyboard focus.
    for (QToolButton** button : {&mBevelButton1, &mBevelButton2}) {
        *button = new QToolButton(rangePage);
        (*button)->setArrowType(Qt::DownArrow);
        (*button)->setFocusPolicy(Qt::NoFocus);
    }
    connect(mBevelButton1, &QToolButton::clicked, this, &PrintOptionsWindow::BevelButton1_Action);
    connect(mBevelButton2, &QToolButton::clicked, this, &PrintOptionsWindow::BevelButton2_Action);

    mExportOption = new QCheckBox(QStringLiteral("Export to file"), this);
    mExportOption->setGeometry(20, 285, 142, 20);
    connect(mExportOption, &QCheckBox::toggled, this, &PrintOptionsWindow::ExportOption_Action);

    mCancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    mCancelBtn->setGeometry(248, 285, 80, 20);
    mCancelBtn->setAutoDefault(false);
    connect(mCancelBtn, &QPushButton::clicked, this, &PrintOptionsWindow::CancelBtn_Action);
    mDefaultBtn = new QPushButton(QStringLiteral("Print..."), this);
    mDefaultBtn->setGeometry(340, 285, 90, 20);
    mDefaultBtn->setAutoDefault(false);
    mDefaultBtn->setDefault(true);
    connect(mDefaultBtn, &QPushButton::clicked, this, &PrintOptionsWindow::DefaultBtn_Action);

    // The keyboard's order: the panel and its page, the two buttons, then the job, the title
    // and the export box.
    QWidget::setTabOrder(mPrintMode, mEditRangeFrom);
    QWidget::setTabOrder(mEditRangeFrom, mEditRangeTo);
    QWidget::setTabOrder(mEditRangeTo, mRangePresetMenu);
    QWidget::setTabOrder(mRangePresetMenu, mDefaultBtn);
    QWidget::setTabOrder(mDefaultBtn, mCancelBtn);
    QWidget::setTabOrder(mCancelBtn, mJobListMenu);
    QWidget::setTabOrder(mJobListMenu, mEditTitle);
    QWidget::setTabOrder(mEditTitle, mExportOption);
    // The title is the field the user types into first.
    mEditTitle->setFocus(Qt::OtherFocusReason);
}

void PrintOptionsWindow::PlacePageControls()
{
    // The pages lie where the panel's style puts them; the controls are given in window
    // coordinates and placed relative to the pages' origin.
    QWidget* pages = mPrintMode->widget(kAllPage)->parentWidget();
    const QPoint origin = pages->mapTo(this, QPoint(0, 0));
    const struct
    {
        QWidget* control;
        QRect where;
    } controls[] = {
        {mStaticText1, {38, 116, 374, 40}},  {mStaticText2, {38, 116, 374, 40}},
        {mStaticText7, {70, 168, 100, 20}},  {mRangePresetMenu, {182, 168, 157, 20}},
        {mStaticText4, {70, 202, 100, 20}},  {mEditRangeFrom, {182, 201, 124, 22}},
        {mBevelButton1, {314, 200, 25, 22}}, {mStaticText5, {70, 234, 100, 20}},
        {mEditRangeTo, {182, 233, 124, 22}}, {mBevelButton2, {314, 233, 25, 22}},
    };
    for (const auto& c : controls) {
        c.control->setGeometry(c.where.translated(-origin));
    }
}

void PrintOptionsWindow::showEvent(QShowEvent* e)
{
    // The panel has laid its pages out by now: its own showing comes first.
    PlacePageControls();
    QDialog::showEvent(e);
    // Filled at the first showing also where no window manager makes the dialog active.
    Event_Activate();
}

bool PrintOptionsWindow::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        Event_Activate();
    }
    return QDialog::event(e);
}

// ---- Filling from the record ------------------------------------------------------------

void PrintOptionsWindow::Event_Activate()
{
    if (!PrintOptions) {
        return;
    }
    {
        // The menu's own changes while it is rebuilt are not the user's choice.
        const QScopedValueRollback activating(mActivating, true);
        if (PrintOptions->JobList) {
            mJobListMenu->RefreshList(*PrintOptions->JobList);
        }
        mJobListMenu->SelectByID(mJobChoice.value_or(PrintOptions->JobID));
    }
    {
        // Setting the box counts as a change of it, whether or not its value changes.
        const QSignalBlocker quiet(mExportOption);
        mExportOption->setChecked(PrintOptions->Export);
    }
    ExportOption_Action();
    mEditTitle->setText(PrintOptions->ReportTitle);
    mEditTitle->SelectAll();
}

void PrintOptionsWindow::JobListMenu_Change()
{
    if (!mActivating) {
        mJobChoice = mJobListMenu->GetSelectedID();
    }
}

// ---- Fields -----------------------------------------------------------------------------

void PrintOptionsWindow::EditRangeFrom_LostFocus()
{
    if (PrintOptions) {
        PrintOptions->RangeFrom = DateParser::ParseDate(mEditRangeFrom->text());
    }
}

void PrintOptionsWindow::EditRangeTo_LostFocus()
{
    if (PrintOptions) {
        PrintOptions->RangeTo = DateParser::ParseDate(mEditRangeTo->text());
    }
}

void PrintOptionsWindow::EditTitle_LostFocus()
{
    if (PrintOptions) {
        PrintOptions->ReportTitle = mEditTitle->text();
    }
}

void PrintOptionsWindow::StoreField(QWidget* field)
{
    if (field == mEditRangeFrom) {
        EditRangeFrom_LostFocus();
    } else if (field == mEditRangeTo) {
        EditRangeTo_LostFocus();
    } else if (field == mEditTitle) {
        EditTitle_LostFocus();
    }
}

void PrintOptionsWindow::ClearFocus()
{
    QWidget* field = focusWidget();
    if (!field) {
        return;
    }
    // Stored here too: a window that is not the active one hears of no focus change.
    StoreField(field);
    field->clearFocus();
}

// ---- The date picker --------------------------------------------------------------------

void PrintOptionsWindow::BevelButton1_Action()
{
    PickDate(mEditRangeFrom, mBevelButton1);
}

void PrintOptionsWindow::BevelButton2_Action()
{
    PickDate(mEditRangeTo, mBevelButton2);
}

void PrintOptionsWindow::PickDate(KXEditField* field, QToolButton* button)
{
    CalSelectWindow picker;
    // The day the field holds, or now when it holds none; the picker writes into this object.
    auto day = std::make_shared<Date>(DateParser::ParseDate(field->text()).value_or(Date()));
    picker.Selection = day;
    picker.setPlace(button->mapToGlobal(QPoint(0, button->height())));
    ShowModal::Within(picker, this);
    field->setFocus(Qt::OtherFocusReason);
    field->setText(day->ShortDate());
}

// ---- Range presets ----------------------------------------------------------------------

const QStringList& PrintOptionsWindow::PresetNames()
{
    static const QStringList names = {QStringLiteral("Yesterday"),  QStringLiteral("Last Month"),
                                      QStringLiteral("Last Year"),  QStringLiteral("Today"),
                                      QStringLiteral("This Month"), QStringLiteral("This Year")};
    return names;
}

QString PrintOptionsWindow::ChoosePresetText()
{
    return QStringLiteral("Choose preset...");
}

std::optional<std::pair<Date, Date>> PrintOptionsWindow::PresetRange(const QString& name,
                                                                     const Date& today)
{
    // Dates normalise as their fields are set: day 0 is the last day of the month before,
    // month 0 December of the year before. Day 1 is set before a month moves, so the result
    // never depends on the length of the month moved to.
    Date from(today.Year(), today.Month(), today.Day());
    Date to = from;
    const QStringList& names = PresetNames();
    if (sameText(name, names[0])) { // Yesterday
        from.setDay(from.Day() - 1);
        to.setDay(to.Day() - 1);
    } else if (sameText(name, names[1])) { // Last Month
        from.setDay(1);
        from.setMonth(from.Month() - 1);
        to.setDay(1);
        to.setDay(0);
    } else if (sameText(name, names[2])) { // Last Year
        from.setYear(from.Year() - 1);
        from.setMonth(1);
        from.setDay(1);
        to.setDay(1);
        to.setMonth(1);
        to.setDay(0);
    } else if (sameText(name, names[3])) { // Today
    } else if (sameText(name, names[4])) { // This Month
        from.setDay(1);
        to.setDay(1);
        to.setMonth(to.Month() + 1);
        to.setDay(0);
    } else if (sameText(name, names[5])) { // This Year
        from.setDay(1);
        from.setMonth(1);
        to.setYear(to.Year() + 1);
        to.setDay(1);
        to.setMonth(1);
        to.setDay(0);
    } else {
        return std::nullopt;
    }
    return std::make_pair(from, to);
}

void PrintOptionsWindow::RangePresetMenu_Open()
{
    ResetPresetMenu();
}

void PrintOptionsWindow::ResetPresetMenu()
{
    const QSignalBlocker quiet(mRangePresetMenu);
    mRangePresetMenu->clear();
    mRangePresetMenu->addItem(ChoosePresetText());
    mRangePresetMenu->setCurrentIndex(0);
}

bool PrintOptionsWindow::RangePresetMenu_MouseDown()
{
    const QSignalBlocker quiet(mRangePresetMenu);
    mRangePresetMenu->clear();
    const QStringList& names = PresetNames();
    mRangePresetMenu->addItems(names.mid(0, 3));
    mRangePresetMenu->insertSeparator(3);
    mRangePresetMenu->addItems(names.mid(3));
    // No row is chosen until the user picks one.
    mRangePresetMenu->setCurrentIndex(-1);
    return false;
}

void PrintOptionsWindow::RangePresetMenu_Change()
{
    const auto range = PresetRange(mRangePresetMenu->currentText(), Date());
    if (!range) {
        return;
    }
    mEditRangeFrom->setFocus(Qt::OtherFocusReason);
    mEditRangeFrom->setText(range->first.ShortDate());
    EditRangeFrom_LostFocus();
    mEditRangeTo->setFocus(Qt::OtherFocusReason);
    mEditRangeTo->setText(range->second.ShortDate());
    ClearFocus();
    ResetPresetMenu();
}

// ---- Export box, OK and Cancel ----------------------------------------------------------

void PrintOptionsWindow::ExportOption_Action()
{
    const bool exporting = mExportOption->isChecked();
    mDefaultBtn->setText(exporting ? QStringLiteral("Export...") : QStringLiteral("Print..."));
    if (PrintOptions) {
        PrintOptions->Export = exporting;
    }
}

void PrintOptionsWindow::DefaultBtn_Action()
{
    ClearFocus();
    if (!PrintOptions) {
        return;
    }
    HVNPrintOptions& options = *PrintOptions;
    options.JobID = mJobListMenu->GetSelectedID();
    if (mPrintMode->currentIndex() == kRangePage) {
        if (!options.RangeFrom) {
            MessageBox::Show(QStringLiteral("You must enter a valid from date."));
            return;
        }
        if (!options.RangeTo) {
            MessageBox::Show(QStringLiteral("You must enter a valid to date."));
            return;
        }
        // Two dates of one calendar day always pass.
        if (options.RangeFrom->SQLDate() != options.RangeTo->SQLDate() &&
            *options.RangeTo < *options.RangeFrom) {
            MessageBox::Show(QStringLiteral("The from date must come before the to date."));
            return;
        }
    } else {
        options.RangeFrom.reset();
        options.RangeTo.reset();
    }
    accept();
}

void PrintOptionsWindow::CancelBtn_Action()
{
    if (PrintOptions) {
        PrintOptions->AbortPrint = true;
    }
    QDialog::reject();
}

void PrintOptionsWindow::reject()
{
    CancelBtn_Action();
}
