// The main window's layout: every control where the layout puts it, on the right parent, with
// its caption, nothing cut off; the keyboard order; the toolbar following the window's
// activity; texts that read under a light and a dark palette.
#include "MainWindowTest.h"

#include "platform/widgets/CanvasKit.h"
#include "support/PaletteSupport.h"

#include <QHeaderView>

namespace {

// A control's place in window coordinates: relative to the window's content area.
QRect windowRect(const QWidget* control, const QWidget* content)
{
    // Qt's mapTo needs `content` to be an ancestor of `control`, so every control checked with
    // this lies somewhere under the content area.
    return QRect(control->mapTo(content, QPoint(0, 0)), control->size());
}

TEST_F(MainWindowTest, EveryControlSitsWhereTheLayoutPutsIt)
{
    // The data file is created and closed before the window is shown, with nothing added to it
    // here.
    open()->Close();
    showWindow();
    const QWidget* content = window->centralWidget();
    EXPECT_EQ(window->windowTitle(), "Hourvane");
    EXPECT_EQ(content->size(), QSize(560, 650));
    // Without the maximize hint the title bar offers no maximize button, which keeps the fixed 560
    // by 650 content area.
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);

    const QWidget* toolbar = window->MainToolbar();
    const PagePanel* selector = window->SelectorPanel();
    // One row per control: the name for the failure trace, its rectangle in content coordinates,
    // its expected parent, and its caption, where an empty caption skips the text check.
    const struct
    {
        const char* name;
        const QWidget* control;
        QRect where;
        const QWidget* parent;
        QString text;
    } controls[] = {
        {"MainToolbar", window->MainToolbar(), {0, 0, 560, 60}, content, ""},
        {"JobMenu", window->JobMenu(), {380, 13, 160, 20}, toolbar, ""},
        {"StaticJobMenu", window->StaticJobMenu(), {380, 41, 160, 16}, toolbar, "Show"},
        {"ViewByMenu", window->ViewByMenu(), {270, 13, 98, 20}, toolbar, ""},
        {"StaticText2", window->StaticText2(), {270, 41, 98, 16}, toolbar, "View by"},
        {"SelectorPanel", selector, {0, 63, 200, 231}, content, ""},
        {"CalendarView", window->CalendarView(), {18, 85, 182, 190}, selector->Page(1), ""},
        {"MonthYearStatic", window->MonthYearStatic(), {87, 85, 46, 20}, selector->Page(2), ""},
        {"LittleArrows1", window->LittleArrows1(), {137, 85, 13, 23}, selector->Page(2), ""},
        {"StaticText1", window->StaticText1(), {25, 85, 50, 20}, selector->Page(2), "Year:"},
        {"YearLabel", window->YearLabel(), {100, 85, 46, 20}, selector->Page(3), ""},
        {"LittleArrows2", window->LittleArrows2(), {150, 85, 13, 23}, selector->Page(3), ""},
        {"StaticText4", window->StaticText4(), {38, 85, 50, 20}, selector->Page(3), "Year:"},
        {"StatisticPanel", window->StatisticPanel(), {212, 85, 328, 100}, content, ""},
        // The summary reaches past its panel's edge; it lies on the content area.
        {"StatisticsLabel", window->StatisticsLabel(), {212, 87, 346, 20}, content, ""},
        {"TotalHoursLabel", window->TotalHoursLabel(), {212, 107, 346, 20}, content, ""},
        {"TotalPayLabel", window->TotalPayLabel(), {212, 127, 346, 20}, content, ""},
        {"TimeList", window->TimeList(), {-1, 298, 562, 324}, content, ""},
        {"TimerLabel", window->TimerLabel(), {212, 190, 328, 20}, content, ""},
        {"TimerBtn", window->TimerBtn(), {437, 256, 103, 20}, content, "Start Timer"},
        {"TimerDetails", window->TimerDetails(), {212, 210, 328, 20}, content, ""},
        {"CancelTimerBtn", window->CancelTimerBtn(), {324, 256, 101, 20}, content, "Clear Timer"},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        // ASSERT rather than EXPECT, because every line below dereferences the control.
        ASSERT_TRUE(c.control);
        EXPECT_EQ(windowRect(c.control, content), c.where);
        EXPECT_EQ(c.control->parentWidget(), c.parent);
        // Nothing is cut off by its parent, except the list's side borders, which are meant
        // to lie just outside the window.
        if (c.control != window->TimeList()) {
            // The parent's rectangle must hold the control's, e.g. JobMenu spans x 380 to 540 and
            // y 13 to 33, inside the toolbar's 560 by 60.
            EXPECT_TRUE(windowRect(c.parent, content).contains(c.where));
        }
        if (!c.text.isEmpty()) {
            // Captioned controls are either labels or buttons; whichever cast succeeds supplies
            // the text compared.
            const auto* label = qobject_cast<const QLabel*>(c.control);
            const auto* button = qobject_cast<const QAbstractButton*>(c.control);
            EXPECT_EQ(label ? label->text() : button->text(), c.text);
        }
        // Only the job filter, the view menu, the list and the timer buttons take the focus.
        EXPECT_EQ(c.control->focusPolicy() != Qt::NoFocus,
                  c.control == window->JobMenu() || c.control == window->ViewByMenu() ||
                      c.control == window->TimeList() || c.control == window->TimerBtn() ||
                      c.control == window->CancelTimerBtn());
    }
    // The month buttons: twelve, indexed 1 to 12, neighbours overlapping by one pixel.
    const struct
    {
        const char* caption;
        QRect where;
    } months[] = {
        {"Jan", {25, 119, 50, 22}},  {"Feb", {74, 119, 52, 22}}, {"Mar", {125, 119, 50, 22}},
        {"Apr", {25, 140, 50, 22}},  {"May", {74, 140, 52, 22}}, {"June", {125, 140, 50, 22}},
        {"July", {25, 161, 50, 22}}, {"Aug", {74, 161, 52, 22}}, {"Sept", {125, 161, 50, 22}},
        {"Oct", {25, 182, 50, 22}},  {"Nov", {74, 182, 52, 22}}, {"Dec", {125, 182, 50, 22}},
    };
    // The buttons are numbered 1 to 12 while the table is zero-based, hence `index - 1` below;
    // rows step by 21 with a height of 22, so they overlap by one pixel vertically as well.
    for (int index = 1; index <= 12; ++index) {
        SCOPED_TRACE(index);
        const BevelButton* button = window->MonthSelectorBtn(index);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->Index(), index);
        EXPECT_EQ(button->text(), months[index - 1].caption);
        EXPECT_EQ(windowRect(button, content), months[index - 1].where);
        EXPECT_EQ(button->parentWidget(), selector->Page(2));
        // Checked against the selector panel's rectangle (0, 63, 200 by 231), e.g. Dec reaches x
        // 175 and y 204, well inside x 200 and y 294.
        EXPECT_TRUE(windowRect(selector, content).contains(months[index - 1].where));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
    // Indexes outside 1 to 12 give no button, not a wrong one.
    EXPECT_EQ(window->MonthSelectorBtn(0), nullptr);
    EXPECT_EQ(window->MonthSelectorBtn(13), nullptr);
    // Clear Timer has a checked place and caption but starts hidden.
    EXPECT_FALSE(window->CancelTimerBtn()->isVisible());

    // Before any view is shown the year labels read their design text.
    MainWindow fresh;
    // A window that was never shown nor given a file keeps its design texts, selector value 0 and
    // no selected month button (0).
    EXPECT_EQ(fresh.YearLabel()->text(), "2002");
    EXPECT_EQ(fresh.MonthYearStatic()->text(), "2002");
    EXPECT_EQ(fresh.SelectorPanel()->Value(), 0);
    EXPECT_EQ(fresh.FindSelectedMonthBtn(), 0);

    QStringList rows;
    for (int i = 0; i < window->ViewByMenu()->count(); ++i) {
        rows << window->ViewByMenu()->itemText(i);
    }
    // The palette test below passes MainWindow's view constants straight to setCurrentIndex, so it
    // relies on this row order.
    EXPECT_EQ(rows, (QStringList{"Days", "Week", "Month", "Year"}));
    QStringList headings;
    for (int i = 0; i < window->TimeList()->columnCount(); ++i) {
        headings << window->TimeList()->headerItem()->text(i);
    }
    EXPECT_EQ(headings, (QStringList{"Job", "Date", "Begin", "End", "Hours", "Pay"}));

    // The captions under the toolbar's menus are small; only the summary's title is bold.
    const QFont small = CanvasKit::Font("SmallSystem", 0);
    // Only the point size is compared, not the family.
    EXPECT_EQ(window->StaticJobMenu()->font().pointSizeF(), small.pointSizeF());
    EXPECT_EQ(window->StaticText2()->font().pointSizeF(), small.pointSizeF());
    EXPECT_TRUE(window->StatisticsLabel()->font().bold());
    EXPECT_FALSE(window->TotalHoursLabel()->font().bold());

    // The toolbar shows its two items.
    ASSERT_EQ(window->MainToolbar()->itemCount(), 2);
    EXPECT_EQ(window->MainToolbar()->item(0)->identifier, "newtime");
    EXPECT_EQ(window->MainToolbar()->item(0)->Label, "New Time");
    EXPECT_EQ(window->MainToolbar()->item(0)->HelpTag, "Create new time entry");
    EXPECT_FALSE(window->MainToolbar()->item(0)->Icon().isNull());
    EXPECT_EQ(window->MainToolbar()->item(1)->identifier, "print");
    EXPECT_EQ(window->MainToolbar()->item(1)->Label, "Print");
    EXPECT_EQ(window->MainToolbar()->item(1)->HelpTag, "Print visible items");
    EXPECT_FALSE(window->MainToolbar()->item(1)->Icon().isNull());
}

TEST_F(MainWindowTest, TabGoesFromTheMenusToTheListAndTheTimer)
{
    open()->Close();
    showWindow();
    window->JobMenu()->setFocus();
    // The order starts at the job filter; three Tabs then give four stops.
    QList<QWidget*> order{QApplication::focusWidget()};
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget();
    }
    // CancelTimerBtn takes the focus but is hidden, and Qt's Tab skips hidden widgets, so TimerBtn
    // is the fourth stop.
    EXPECT_EQ(order, (QList<QWidget*>{window->JobMenu(), window->ViewByMenu(), window->TimeList(),
                                      window->TimerBtn()}));
}

TEST_F(MainWindowTest, ToolbarItemsFollowTheWindowsActivityAndItsPopupsStayEnabled)
{
    open()->Close();
    showWindow();
    // Shown and active, the window's toolbar items are enabled.
    ASSERT_TRUE(window->MainToolbar()->itemsEnabled());
    EXPECT_TRUE(window->MainToolbar()->item(0)->Enabled);
    EXPECT_TRUE(window->MainToolbar()->item(1)->Enabled);

    QWidget other;
    other.show();
    other.activateWindow();
    // Waits until the other window is really active before checking, since activation is handled
    // asynchronously by the window system.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The toolbar's items go disabled with the window inactive, while the combo boxes on it stay
    // usable.
    EXPECT_FALSE(window->MainToolbar()->itemsEnabled());
    EXPECT_TRUE(window->JobMenu()->isEnabled());
    EXPECT_TRUE(window->ViewByMenu()->isEnabled());

    // Reactivating the main window must bring the items back.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(window->MainToolbar()->itemsEnabled());
    EXPECT_TRUE(window->MainToolbar()->item(0)->Enabled);
    EXPECT_TRUE(window->MainToolbar()->item(1)->Enabled);
}

TEST_F(MainWindowTest, TextsReadUnderALightAndADarkPalette)
{
    // Labels on the window's background follow the palette (black under the light palette, as
    // they always were); those on the toolbar lie on its fixed grey and stay black.
    open()->Close();
    const palettetest::ScopedAliasedFont aliased;
    for (const auto& p : palettetest::LightAndDarkPalettes()) {
        SCOPED_TRACE(p.name);
        // This loop's palette is in force for the pass.
        const palettetest::ScopedApplicationPalette applied(p.palette);
        // The window is shown anew on each pass and closed at its end, so each palette is checked
        // on a freshly shown window.
        showWindow();
        const QColor text = p.palette.color(QPalette::WindowText);
        const QColor background = p.palette.color(QPalette::Window);
        const QColor toolbar = KXToolbar::BackgroundColour();
        const struct
        {
            const char* name;
            int view;
            QLabel* label;
            QColor text, background;
        } labels[] = {
            {"StatisticsLabel", MainWindow::DaysView, window->StatisticsLabel(), text, background},
            {"TotalHoursLabel", MainWindow::DaysView, window->TotalHoursLabel(), text, background},
            {"TotalPayLabel", MainWindow::DaysView, window->TotalPayLabel(), text, background},
            {"StaticJobMenu", MainWindow::DaysView, window->StaticJobMenu(), Qt::black, toolbar},
            {"StaticText2", MainWindow::DaysView, window->StaticText2(), Qt::black, toolbar},
            {"StaticText1", MainWindow::MonthView, window->StaticText1(), text, background},
            {"MonthYearStatic", MainWindow::MonthView, window->MonthYearStatic(), text, background},
            {"StaticText4", MainWindow::YearView, window->StaticText4(), text, background},
            {"YearLabel", MainWindow::YearView, window->YearLabel(), text, background},
        };
        for (const auto& l : labels) {
            SCOPED_TRACE(l.name);
            // Switching the view brings the page holding the label on screen; the month and year
            // labels lie on pages that only those views show.
            window->ViewByMenu()->setCurrentIndex(l.view);
            // The whole window is rendered and converted to RGB32, so the pixels compared have one
            // fixed format whatever the grab returns.
            const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage picture =
                shown.copy(QRect(l.label->mapTo(window, QPoint(0, 0)), l.label->size()));
            palettetest::ExpectReadableText(picture, l.text, l.background);
        }
        // Closed here so the next palette's pass starts from showWindow again.
        closeWindow();
    }
}

} // namespace
