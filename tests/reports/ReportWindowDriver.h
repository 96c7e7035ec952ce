#pragma once

// Drives the modal windows of the report flow in tests: every window shown through ShowModal
// is shown (not modally), made the active window and handed to the step given for its kind,
// which must close it, as the user would. When it has closed, its parent becomes the active
// window again, as on the return from a real modal window.

#include "controls/KXCalendarControl.h"
#include "platform/widgets/ModalWindows.h"
#include "reports/CalSelectWindow.h"
#include "reports/PrintOptionsWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

class ReportWindowDriver
{
public:
    std::function<void(PrintOptionsWindow&)> options;
    std::function<void(CalSelectWindow&)> picker;
    // What ShowModal was asked to show, in order: "options" or "picker".
    QStringList shown;

private:
    void run(QDialog& window, QWidget* parent)
    {
        if (parent) {
            window.setParent(parent->window(), window.windowFlags());
        }
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        if (auto* o = qobject_cast<PrintOptionsWindow*>(&window)) {
            shown << QStringLiteral("options");
            if (options) {
                options(*o);
            }
        } else if (auto* p = qobject_cast<CalSelectWindow*>(&window)) {
            shown << QStringLiteral("picker");
            if (picker) {
                picker(*p);
            }
        }
        if (window.isVisible()) {
            ADD_FAILURE() << window.metaObject()->className() << " was left open";
            window.hide();
        }
        if (parent) {
            parent->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(parent->window()));
        }
    }

    ScopedSeam<ShowModal::Service> mSeam{
        [this](QDialog& window, QWidget* parent) { run(window, parent); }};
};

namespace ui {

inline void click(QWidget* widget, QPoint at)
{
    QTest::mouseMove(widget, at);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

inline void click(QWidget* widget)
{
    click(widget, widget->rect().center());
}

// Opens a pop-up menu with a click and clicks the row with that text.
inline void chooseRow(QComboBox* menu, const QString& text)
{
    click(menu);
    QAbstractItemView* rows = menu->view();
    ASSERT_TRUE(rows->isVisible()) << "the menu did not open";
    const int row = menu->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    const QRect place = rows->visualRect(menu->model()->index(row, 0));
    // The menu ignores a release that comes right after its opening (the end of the click
    // that opened it).
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    click(rows->viewport(), place.center());
}

// Clicks a day of the month a calendar shows, at the centre of its cell.
inline void clickDay(KXCalendarControl* cal, const Date& day)
{
    cal->grab(); // lays the grid out, as a paint does
    const QString cell = cal->FindCellForDate(day);
    ASSERT_FALSE(cell.isEmpty()) << day.SQLDate().toStdString();
    const KXCalendarModel& m = cal->model();
    click(cal, QPoint(int(KXCalendarModel::GetColumn(cell) * m.CellWidth() + m.CellWidth() / 2),
                      int(m.TitleHeight() + m.DayBarHeight() +
                          KXCalendarModel::GetRow(cell) * m.CellHeight() + m.CellHeight() / 2)));
}

// Clicks the calendar's arrow to the next month.
inline void clickNextMonth(KXCalendarControl* cal)
{
    cal->grab();
    const int t = int(cal->model().TitleHeight());
    click(cal, QPoint(cal->width() - t / 2, t / 2));
}

} // namespace ui
