#include "app/MainWindow.h"

#include "app/BundlePictures.h"
#include "app/MainMenu.h"
#include "controls/HVNTimeCardListBox.h"
#include "controls/JobPopupMenu.h"
#include "controls/KXCalendarControl.h"
#include "controls/KXGraphics.h"
#include "controls/KXToolbar.h"
#include "model/HVNCalendarMatching.h"
#include "model/HVNTimeDateMatchList.h"
#include "model/OvertimeEngine.h"
#include "platform/Format.h"
#include "platform/Variant.h"
#include "platform/widgets/BevelButton.h"
#include "platform/widgets/CanvasKit.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/UpDownArrows.h"
#include "platform/widgets/WindowKit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// Where the parents of the controls lie in window coordinates; every control is placed by
// its window coordinates.
const QPoint kWindowOrigin(0, 0);
const QPoint kSelectorOrigin(0, 63);

// Places a control given in window coordinates on a parent whose top-left corner lies at
// `origin` in window coordinates.
void place(QWidget* control, QPoint origin, int left, int top, int width, int height)
{
    control->setGeometry(left - origin.x(), top - origin.y(), width, height);
}

// A single-line label that cannot be selected. It lies on the window's background, so its
// text takes the desktop palette's text colour (black in a light theme, light in a dark one).
QLabel* makeLabel(QWidget* parent, QPoint origin, QRect where, const QString& text,
                  const QString& fontName, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    place(label, origin, where.x(), where.y(), where.width(), where.height());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFont(CanvasKit::Font(fontName, 0));
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// A label on the toolbar lies on its fixed grey whatever the desktop's theme, so its text has
// a fixed colour too.
QLabel* makeToolbarLabel(KXToolbar* toolbar, QRect where, const QString& text)
{
    QLabel* label = makeLabel(toolbar, kWindowOrigin, where, text, QStringLiteral("SmallSystem"),
                              Qt::AlignHCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, CanvasKit::TextColourOn(KXToolbar::BackgroundColour()));
    label->setPalette(palette);
    return label;
}

QPushButton* makePushButton(QWidget* parent, QRect where, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    place(button, kWindowOrigin, where.x(), where.y(), where.width(), where.height());
    button->setFont(CanvasKit::Font(QStringLiteral("System"), 0));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The month grid: three buttons to a row, neighbours overlapping by one pixel.
struct MonthButtonPlace
{
    const char* caption;
    int left, top, width;
};
constexpr MonthButtonPlace kMonthButtons[12] = {
    {"Jan", 25, 119, 50},   {"Feb", 74, 119, 52},   {"Mar", 125, 119, 50}, {"Apr", 25, 140, 50},
    {"May", 74, 140, 52},   {"June", 125, 140, 50}, {"July", 25, 161, 50}, {"Aug", 74, 161, 52},
    {"Sept", 125, 161, 50}, {"Oct", 25, 182, 50},   {"Nov", 74, 182, 52},  {"Dec", 125, 182, 50},
};
constexpr int kMonthButtonHeight = 22;

// The number of days of a month: the day before the first of the next month (month 12 rolls
// over into January of the next year).
int64_t daysInMonthOf(int64_t year, int64_t month)
{
    return Date(year, month + 1, 0).Day();
}

int64_t daysInYearOf(int64_t year)
{
    return Date(year, 12, 31).DayOfYear();
}

} // namespace

MainWindow::MainWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    MainMenu::instance()->Attach(this);
    QWidget* content = WindowKit::SetUpFixedWindow(this, QStringLiteral("Hourvane"), 560, 650);
    CreateControls(content);
    WireCommands();
    AddMenuHandlers();
}

MainWindow::~MainWindow() = default;

// ---- Building the window ----------------------------------------------------------------

void MainWindow::CreateControls(QWidget* content)
{
    CreateToolbar(content);
    CreateSelectorPanel(content);
    CreateSummary(content);
    CreateListAndTimer(content);
}

void MainWindow::CreateToolbar(QWidget* content)
{
    mMainToolbar = new KXToolbar(content);
    place(mMainToolbar, kWindowOrigin, 0, 0, 560, 60);
    mMainToolbar->setFocusPolicy(Qt::NoFocus);
    connect(mMainToolbar, &KXToolbar::Open, this, &MainWindow::MainToolbar_Open);
    connect(mMainToolbar, &KXToolbar::Action, this, &MainWindow::MainToolbar_Action);
    mMainToolbar->ValidateItem = [this](KXToolbarItem& item) {
        return MainToolbar_ValidateItem(item);
    };

    // The job filter and the view menu sit on the toolbar; the toolbar lies at the window's
    // origin, so their window coordinates are theirs on the toolbar too.
    mJobMenu = new JobPopupMenu(mMainToolbar);
    place(mJobMenu, kWindowOrigin, 380, 13, 160, 20);
    mJobMenu->setFont(CanvasKit::Font(QStringLiteral("System"), 0));
    connect(mJobMenu, &JobPopupMenu::Change, this, &MainWindow::JobMenu_Change);

    mStaticJobMenu =
        makeToolbarLabel(mMainToolbar, QRect(380, 41, 160, 16), QStringLiteral("Show"));

    mViewByMenu = new QComboBox(mMainToolbar);
    place(mViewByMenu, kWindowOrigin, 270, 13, 98, 20);
    mViewByMenu->setFont(CanvasKit::Font(QStringLiteral("System"), 0));
    mViewByMenu->addItems({QStringLiteral("Days"), QStringLiteral("Week"), QStringLiteral("Month"),
                           QStringLiteral("Year")});
    mViewByMenu->setCurrentIndex(DaysView);
    // Every change of the row raises Change, a change made by code too.
    connect(mViewByMenu, &QComboBox::currentIndexChanged, this, &MainWindow::ViewByMenu_Change);

    mStaticText2 =
        makeToolbarLabel(mMainToolbar, QRect(270, 41, 98, 16), QStringLiteral("View by"));

    mMainToolbar->open();
}

void MainWindow::CreateSelectorPanel(QWidget* content)
{
    mSelectorPanel = new PagePanel(4, content);
    place(mSelectorPanel, kWindowOrigin, 0, 63, 200, 231);
    mSelectorPanel->setValue(0);
    connect(mSelectorPanel, &PagePanel::Change, this, &MainWindow::SelectorPanel_Change);

    // Page 1: the calendar of the day and week views.
    mCalendarView = new KXCalendarControl(mSelectorPanel->Page(1));
    place(mCalendarView, kSelectorOrigin, 18, 85, 182, 190);
    mCalendarView->setBackgroundColor(QColor(0xEA, 0xEA, 0xEA));
    mCalendarView->setBorderVisible(false);
    mCalendarView->setBorderColor(Qt::black);
    mCalendarView->setTitleVisible(true);
    mCalendarView->setNavigationBarVisible(true);
    mCalendarView->setDayBarVisible(true);
    for (auto setFont : {&KXCalendarControl::setTitleFont, &KXCalendarControl::setDayBarFont,
                         &KXCalendarControl::setTextFont}) {
        (mCalendarView->*setFont)(QStringLiteral("SmallSystem"));
    }
    mCalendarView->setTitleFontSize(0);
    mCalendarView->setDayBarFontSize(0);
    mCalendarView->setTextSize(0);
    mCalendarView->setSingleSelection(false);
    mCalendarView->setSingleSelectionCount(0);
    mCalendarView->setArbitrarySelectionMode(false);
    mCalendarView->setAcceptFocus(false);
    mCalendarView->setFocusPolicy(Qt::NoFocus);
    connect(mCalendarView, &KXCalendarControl::Changed, this, &MainWindow::CalendarView_Changed);
    // Opened here, before anything sets its month or selection.
    mCalendarView->open();

    // Page 2: the month buttons with their year.
    QWidget* monthPage = mSelectorPanel->Page(2);
    for (int index = 1; index <= 12; ++index) {
        const MonthButtonPlace& at = kMonthButtons[index - 1];
        auto* button = new BevelButton(monthPage, index);
        place(button, kSelectorOrigin, at.left, at.top, at.width, kMonthButtonHeight);
        button->setText(QString::fromLatin1(at.caption));
        button->setFont(CanvasKit::Font(QStringLiteral("System"), 0));
        button->setValue(false);
        connect(button, &BevelButton::Action, this, &MainWindow::MonthSelectorBtn_Action);
        mMonthSelectorBtn[static_cast<std::size_t>(index - 1)] = button;
    }
    mMonthYearStatic =
        makeLabel(monthPage, kSelectorOrigin, QRect(87, 85, 46, 20), QStringLiteral("2002"),
                  QStringLiteral("System"), Qt::AlignHCenter);
    mLittleArrows1 = new UpDownArrows(monthPage);
    place(mLittleArrows1, kSelectorOrigin, 137, 85, 13, 23);
    connect(mLittleArrows1, &UpDownArrows::Up, this, &MainWindow::LittleArrows1_Up);
    connect(mLittleArrows1, &UpDownArrows::Down, this, &MainWindow::LittleArrows1_Down);
    mStaticText1 = makeLabel(monthPage, kSelectorOrigin, QRect(25, 85, 50, 20),
                             QStringLiteral("Year:"), QStringLiteral("System"), Qt::AlignRight);

    // Page 3: the year alone.
    QWidget* yearPage = mSelectorPanel->Page(3);
    mYearLabel = makeLabel(yearPage, kSelectorOrigin, QRect(100, 85, 46, 20),
                           QStringLiteral("2002"), QStringLiteral("System"), Qt::AlignHCenter);
    mLittleArrows2 = new UpDownArrows(yearPage);
    place(mLittleArrows2, kSelectorOrigin, 150, 85, 13, 23);
    connect(mLittleArrows2, &UpDownArrows::Up, this, &MainWindow::LittleArrows2_Up);
    connect(mLittleArrows2, &UpDownArrows::Down, this, &MainWindow::LittleArrows2_Down);
    mStaticText4 = makeLabel(yearPage, kSelectorOrigin, QRect(38, 85, 50, 20),
                             QStringLiteral("Year:"), QStringLiteral("System"), Qt::AlignRight);
}

void MainWindow::CreateSummary(QWidget* content)
{
    mStatisticPanel = new PagePanel(2, content);
    place(mStatisticPanel, kWindowOrigin, 212, 85, 328, 100);
    mStatisticPanel->setValue(0);

    // The summary belongs to the panel's page 0, which is always shown. Its labels reach 18
    // pixels past the panel's right edge, where the panel would cut them off, so they lie on
    // the window's content area, above the panel.
    mStatisticsLabel = makeLabel(content, kWindowOrigin, QRect(212, 87, 346, 20), QString(),
                                 QStringLiteral("System"), Qt::AlignHCenter);
    QFont bold = mStatisticsLabel->font();
    bold.setBold(true);
    mStatisticsLabel->setFont(bold);
    mTotalHoursLabel = makeLabel(content, kWindowOrigin, QRect(212, 107, 346, 20), QString(),
                                 QStringLiteral("System"), Qt::AlignHCenter);
    mTotalPayLabel = makeLabel(content, kWindowOrigin, QRect(212, 127, 346, 20), QString(),
                               QStringLiteral("System"), Qt::AlignHCenter);
}

void MainWindow::CreateListAndTimer(QWidget* content)
{
    // One pixel wider than the window on either side, so its side borders do not show.
    mTimeList = new HVNTimeCardListBox(content);
    place(mTimeList, kWindowOrigin, -1, 298, 562, 324);
    mTimeList->setFont(CanvasKit::Font(QStringLiteral("System"), 0));
    mTimeList->setAttribute(Qt::WA_MacShowFocusRect, false);

    mTimerLabel = makeLabel(content, kWindowOrigin, QRect(212, 190, 328, 20), QString(),
                            QStringLiteral("System"), Qt::AlignRight);
    mTimerBtn = makePushButton(content, QRect(437, 256, 103, 20), QStringLiteral("Start Timer"));
    mTimerDetails = makeLabel(content, kWindowOrigin, QRect(212, 210, 328, 20), QString(),
                              QStringLiteral("System"), Qt::AlignRight);
    mCancelTimerBtn =
        makePushButton(content, QRect(324, 256, 101, 20), QStringLiteral("Clear Timer"));
    mCancelTimerBtn->setVisible(false);
    connect(mTimerBtn, &QPushButton::clicked, this, &MainWindow::TimerBtn_Action);
    connect(mCancelTimerBtn, &QPushButton::clicked, this, &MainWindow::CancelTimerBtn_Action);

    // The keyboard order of the controls that take the focus, as they were made.
    QWidget::setTabOrder(mJobMenu, mViewByMenu);
    QWidget::setTabOrder(mViewByMenu, mTimeList);
    QWidget::setTabOrder(mTimeList, mTimerBtn);
    QWidget::setTabOrder(mTimerBtn, mCancelTimerBtn);
}

void MainWindow::AddMenuHandlers()
{
    MenuHandlers& menus = MenuHandlers::Of(this);
    menus.AddMenuHandler(QStringLiteral("EditDelete"), [this] { return EditDelete_Action(); });
    menus.AddMenuHandler(QStringLiteral("EditEditJobs"), [this] { return EditEditJobs_Action(); });
    menus.AddMenuHandler(QStringLiteral("FileClose"), [this] { return FileClose_Action(); });
    menus.AddMenuHandler(QStringLiteral("FileEnterNewTime"),
                         [this] { return FileEnterNewTime_Action(); });
    menus.AddMenuHandler(QStringLiteral("FileExport"), [this] { return FileExport_Action(); });
    menus.AddMenuHandler(QStringLiteral("FilePrint"), [this] { return FilePrint_Action(); });
    menus.AddMenuHandler(QStringLiteral("FileQuickEntry"),
                         [this] { return FileQuickEntry_Action(); });
    menus.EnableMenuItems = [this](const MenuEnabler& enable) { Event_EnableMenuItems(enable); };
}

BevelButton* MainWindow::MonthSelectorBtn(int index) const
{
    if (index < 1 || index > 12) {
        return nullptr;
    }
    return mMonthSelectorBtn[static_cast<std::size_t>(index - 1)];
}

// ---- The toolbar ------------------------------------------------------------------------

void MainWindow::MainToolbar_Open()
{
    const struct
    {
        QString identifier;
        QImage picture;
        QString label;
        QString helpTag;
    } items[] = {
        {QStringLiteral("newtime"), BundlePictures::newTimePic(), QStringLiteral("New Time"),
         QStringLiteral("Create new time entry")},
        {QStringLiteral("print"), BundlePictures::PrintIcon(), QStringLiteral("Print"),
         QStringLiteral("Print visible items")},
    };
    for (const auto& row : items) {
        auto item = std::make_shared<KXToolbarItem>();
        item->identifier = row.identifier;
        item->setIcon(KXGraphics::PictureAndMask(row.picture));
        item->Label = row.label;
        item->HelpTag = row.helpTag;
        mMainToolbar->AppendItem(item);
    }
    mMainToolbar->SetupBorders(QStringLiteral("b"));
    mMainToolbar->setDisplayMode(1);
}

void MainWindow::MainToolbar_Action(KXToolbarItem* item)
{
    // "newtime" takes no date, so that one day selected in the calendar dates the entry.
    if (item && item->identifier.compare(QStringLiteral("newtime"), Qt::CaseInsensitive) == 0) {
        DoNewTime(mJobMenu->GetSelectedID(), std::nullopt);
    } else if (item &&
               item->identifier.compare(QStringLiteral("print"), Qt::CaseInsensitive) == 0) {
        DoPrintRange(false);
    }
    mMainToolbar->validateItems();
}

bool MainWindow::MainToolbar_ValidateItem(const KXToolbarItem& item) const
{
    return item.identifier.compare(QStringLiteral("newtime"), Qt::CaseInsensitive) == 0 ||
           item.identifier.compare(QStringLiteral("print"), Qt::CaseInsensitive) == 0;
}

// ---- Binding the document and keeping the view state -------------------------------------

void MainWindow::OpenFile(const HVNDocumentPtr& document)
{
    mDocument = document;
    if (!mDocument || !mDocument->ExpandedSettings) {
        return;
    }
    UpdateTimerButtom();
    const HVNExpandedSettingsBlock& settings = *mDocument->ExpandedSettings;
    const Date savedDay = settings.LastSelDate;
    const int64_t year = savedDay.Year();
    const int month = savedDay.Month();

    // A damaged file may hold any number: a mode outside the menu's rows would leave the view
    // empty, and a run of millions of days would keep the calendar busy. Such values are
    // brought into range: an unknown mode becomes the week view (a new file's), a negative
    // run the one saved day, and a longer run than a year a year's run.
    int64_t mode = mDocument->SelectedTab();
    if (mode < DaysView || mode > YearView) {
        mode = WeekView;
    }
    int64_t run = settings.LastDateRunLength;
    if (run < 0) {
        run = 1;
    }
    run = std::min(run, kMaxRestoredRun);

    mCalendarView->ShowMonth(month, year);
    switch (mode) {
    case DaysView:
    case WeekView:
        mCalendarView->highlightRange(savedDay, run);
        break;
    case MonthView:
        mCalendarView->highlightRange(Date(year, month, 1), daysInMonthOf(year, month));
        break;
    default:
        break; // the year view's rebuild selects its year
    }
    // The selectors are set before anything below can raise a rebuild, so that every rebuild
    // sees the saved month and year.
    SetYear(mMonthYearStatic, year);
    SelectMonthBtn(month);
    SetYear(mYearLabel, year);
    // Raises ViewByMenu_Change when the row changes, which rebuilds and writes the mode.
    mViewByMenu->setCurrentIndex(static_cast<int>(mode));
    // Each raises JobMenu_Change when the selected row changes.
    mJobMenu->RefreshList(*mDocument->GetJobList());
    mJobMenu->SelectByID(settings.LastJobSelected);
    ShowSelectedView();
}

bool MainWindow::Event_CancelClose(bool)
{
    if (!mDocument) {
        return false;
    }
    if (const HVNExpandedSettingsBlockPtr settings = mDocument->ExpandedSettings) {
        // The month and year views save the period they show, so that the file opens on it
        // again; the calendar's selection may hold earlier days that an earlier view added.
        // The day and week views save the calendar's selection: its first day and its length.
        const int64_t mode = CurrentViewMode();
        Date first;
        int64_t run = 0;
        if (mode == MonthView) {
            const int64_t year = YearOf(mMonthYearStatic);
            const int64_t month = FindSelectedMonthBtn();
            first = Date(year, month, 1);
            run = daysInMonthOf(year, month);
        } else if (mode == YearView) {
            const int64_t year = YearOf(mYearLabel);
            first = Date(year, 1, 1);
            run = daysInYearOf(year);
        } else {
            first = mCalendarView->GetSelectionRunDate();
            run = mCalendarView->GetSelectionRunLength();
        }
        settings->LastDateRunLength = run;
        settings->LastSelDate.setTotalSeconds(first.TotalSeconds());
        settings->LastJobSelected = mJobMenu->GetSelectedID();
        settings->DoCommit(); // a failed write has been reported by the writer
    }
    mDocument->Close();
    mDocument.reset();
    return false;
}

// Only the toolbar's own items follow the window's activity: the job filter and the view
// menu on the toolbar stay as they are.
void MainWindow::Event_Activate()
{
    mMainToolbar->setItemsEnabled(true);
    mMainToolbar->validateItems();
}

void MainWindow::Event_Deactivate()
{
    mMainToolbar->setItemsEnabled(false);
}

void MainWindow::changeEvent(QEvent* event)
{
    DocumentWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            Event_Activate();
        } else {
            Event_Deactivate();
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (Event_CancelClose(QCoreApplication::closingDown())) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- Views and date selection -------------------------------------------------------------

int64_t MainWindow::CurrentViewMode() const
{
    return mViewByMenu->currentIndex();
}

int64_t MainWindow::YearOf(const QLabel* label)
{
    return Variant(label->text()).Int64Value();
}

void MainWindow::SetYear(QLabel* label, int64_t year)
{
    label->setText(QString::number(year));
}

int64_t MainWindow::FindSelectedMonthBtn() const
{
    for (int index = 1; index <= 12; ++index) {
        if (MonthSelectorBtn(index)->Value()) {
            return index;
        }
    }
    return 0;
}

void MainWindow::SelectMonthBtn(int64_t month)
{
    for (int index = 1; index <= 12; ++index) {
        MonthSelectorBtn(index)->setValue(index == month);
    }
}

void MainWindow::ShowSelectedView()
{
    // Controls may report changes before a document is bound; there is nothing to show yet.
    if (!mDocument) {
        return;
    }
    const HVNTimeListPtr list = MatchListForView(CurrentViewMode());
    if (!list) {
        return;
    }
    mDocument->MatchForList(*list);
    // The list freezes its painting while it is filled, so it is not hidden for the fill:
    // hiding it would take the keyboard focus away from it at every rebuild.
    mTimeList->initWithTimeList(list);
    ComputeStatistics(*list);
    mMainToolbar->validateItems();
}

HVNTimeListPtr MainWindow::MatchListForView(int64_t mode)
{
    switch (mode) {
    case DaysView:
    case WeekView: {
        mSelectorPanel->setValue(1);
        mCalendarView->setSingleSelection(mode == WeekView);
        mCalendarView->setSingleSelectionCount(mode == WeekView ? 7 : 1);
        auto list = std::make_shared<HVNCalendarMatching>();
        // The window owns the calendar; the list only refers to it.
        list->Calendar = std::shared_ptr<const DateSelection>(
            std::shared_ptr<void>(), static_cast<const DateSelection*>(mCalendarView));
        list->jobCode = mJobMenu->GetSelectedID();
        SelectMonthBtn(mCalendarView->GetMonth());
        SetYear(mYearLabel, mCalendarView->GetYear());
        SetYear(mMonthYearStatic, mCalendarView->GetYear());
        return list;
    }
    case MonthView: {
        mSelectorPanel->setValue(2);
        const int64_t year = YearOf(mMonthYearStatic);
        const int64_t month = FindSelectedMonthBtn();
        const int64_t days = daysInMonthOf(year, month);
        auto list = std::make_shared<HVNTimeDateMatchList>();
        list->FromYear = year;
        list->FromMonth = month;
        list->FromDay = 1;
        list->ToYear = year;
        list->ToMonth = month;
        list->ToDay = days;
        list->Job = mJobMenu->GetSelectedID();
        mCalendarView->highlightRange(Date(year, month, 1), days);
        SetYear(mYearLabel, year);
        return list;
    }
    case YearView: {
        mSelectorPanel->setValue(3);
        const int64_t year = YearOf(mYearLabel);
        auto list = std::make_shared<HVNTimeDateMatchList>();
        list->FromYear = year;
        list->FromMonth = 1;
        list->FromDay = 1;
        list->ToYear = year;
        list->ToMonth = 12;
        list->ToDay = 31;
        list->Job = mJobMenu->GetSelectedID();
        mCalendarView->highlightRange(Date(year, 1, 1), daysInYearOf(year));
        mMonthYearStatic->setText(mYearLabel->text());
        return list;
    }
    default:
        return nullptr;
    }
}

void MainWindow::JobMenu_Change()
{
    ShowSelectedView();
}

void MainWindow::CalendarView_Changed()
{
    ShowSelectedView();
}

void MainWindow::ViewByMenu_Change()
{
    if (!mDocument) {
        return;
    }
    SetYear(mYearLabel, mCalendarView->GetYear());
    SetYear(mMonthYearStatic, mCalendarView->GetYear());
    ShowSelectedView();
    mDocument->setSelectedTab(CurrentViewMode()); // a failed write has been reported by the writer
}

void MainWindow::SelectorPanel_Change()
{
    mCalendarView->setVisible(mSelectorPanel->Value() == 1);
}

void MainWindow::MonthSelectorBtn_Action(BevelButton* button)
{
    SelectMonthBtn(button->Index());
    ShowSelectedView();
}

void MainWindow::LittleArrows1_Up()
{
    SetYear(mMonthYearStatic, YearOf(mMonthYearStatic) + 1);
    ShowSelectedView();
}

void MainWindow::LittleArrows1_Down()
{
    SetYear(mMonthYearStatic, YearOf(mMonthYearStatic) - 1);
    ShowSelectedView();
}

void MainWindow::LittleArrows2_Up()
{
    SetYear(mYearLabel, YearOf(mYearLabel) + 1);
    ShowSelectedView();
}

void MainWindow::LittleArrows2_Down()
{
    SetYear(mYearLabel, YearOf(mYearLabel) - 1);
    ShowSelectedView();
}

// ---- Summary totals -------------------------------------------------------------------------

void MainWindow::ComputeStatistics(const HVNTimeList& list)
{
    static const QString kTitles[] = {
        QStringLiteral("Daily Summary"), QStringLiteral("Weekly Summary"),
        QStringLiteral("Monthly Summary"), QStringLiteral("Annual Summary")};
    const int64_t mode = CurrentViewMode();
    if (mode >= DaysView && mode <= YearView) {
        mStatisticsLabel->setText(kTitles[mode]);
    }
    OvertimeEngine engine;
    engine.initWithList(list);
    mTotalHoursLabel->setText(QStringLiteral("Total Hours: ") +
                              Format(engine.totalHours(), QStringLiteral("#0.00")));
    mTotalPayLabel->setText(QStringLiteral("Total Pay: ") +
                            Format(engine.totalPay(), QStringLiteral("\\$#0.00")));
}

// ---- Menu commands --------------------------------------------------------------------------

void MainWindow::Event_EnableMenuItems(const MenuEnabler& enable)
{
    enable(QStringLiteral("FileEnterNewTime"), true);
    enable(QStringLiteral("EditEditJobs"), true);
    enable(QStringLiteral("FileExport"), true);
    enable(QStringLiteral("FilePrint"), true);
    enable(QStringLiteral("EditDelete"), mTimeList->ListIndex() != -1);
}

bool MainWindow::FileExport_Action()
{
    DoPrintRange(true);
    return true;
}

bool MainWindow::FilePrint_Action()
{
    DoPrintRange(false);
    return true;
}

bool MainWindow::FileClose_Action()
{
    close();
    return true;
}
