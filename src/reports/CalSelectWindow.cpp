#include "CalSelectWindow.h"

#include "controls/KXCalendarControl.h"
#include "platform/widgets/WindowKit.h"

#include <QGuiApplication>
#include <QScreen>

CalSelectWindow::CalSelectWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setFixedSize(kSide, kSide);
    setSizeGripEnabled(false);

    mSelDate = new KXCalendarControl(this);
    mSelDate->setGeometry(0, 0, kSide, kSide);
    mSelDate->setArbitrarySelectionMode(false);
    mSelDate->setSingleSelection(true);
    mSelDate->setSingleSelectionCount(0);
    mSelDate->setTitleVisible(true);
    mSelDate->setDayBarVisible(true);
    mSelDate->setNavigationBarVisible(true);
    mSelDate->setBorderVisible(false);
    mSelDate->setBorderColor(Qt::black);
    mSelDate->setBackgroundColor(QColor(234, 234, 234));
    const QString small = QStringLiteral("SmallSystem");
    mSelDate->setTitleFont(small);
    mSelDate->setDayBarFont(small);
    mSelDate->setTextFont(small);
    mSelDate->setTitleFontSize(0);
    mSelDate->setDayBarFontSize(0);
    mSelDate->setTextSize(0);
    mSelDate->setAcceptFocus(false);
    connect(mSelDate, &KXCalendarControl::Changed, this, &CalSelectWindow::SelDate_Changed);
    // Opened now, so that the month shown at activation is not reset by a later opening.
    mSelDate->open();
}

CalSelectWindow::~CalSelectWindow() = default;

void CalSelectWindow::Event_Activate()
{
    // Kept inside the free area of the first screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        mPlace = WindowKit::KeepInside(mPlace, size(), screen->availableGeometry());
    }
    if (pos() != mPlace) {
        move(mPlace);
    }
    if (Selection) {
        mSelDate->ShowMonth(Selection->Month(), Selection->Year());
    }
}

void CalSelectWindow::SelDate_Changed()
{
    if (Selection) {
        Selection->setTotalSeconds(mSelDate->GetSelectionRunDate().TotalSeconds());
    }
    accept();
}

void CalSelectWindow::showEvent(QShowEvent* e)
{
    // In place before the window reaches the screen, whoever showed it and wherever they put
    // it; activation repeats this once the window is in front.
    Event_Activate();
    QDialog::showEvent(e);
}

bool CalSelectWindow::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        Event_Activate();
    }
    return QDialog::event(e);
}
