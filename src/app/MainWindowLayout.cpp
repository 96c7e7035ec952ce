// The main window's controls: where each lies and how they are wired to the window.
#include "app/MainWindow.h"

#include "app/MainMenu.h"
#include "controls/HVNTimeCardListBox.h"
#include "controls/JobPopupMenu.h"
#include "controls/KXCalendarControl.h"
#include "controls/KXToolbar.h"
#include "platform/widgets/BevelButton.h"
#include "platform/widgets/CanvasKit.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/UpDownArrows.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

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

} // namespace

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
