/*
 * Tests the job filter menu JobPopupMenu, SearchableMenu's lookup by text, the job menu button
 * HVNJobBevelButtonMenu and the HVNActionMenuItem handler. Input goes through QTest into a shown,
 * active window, and signals are counted with QSignalSpy. Jobs come from a data-file document so
 * they carry identifiers, but the lists passed to RefreshList are built by hand. The "All Jobs"
 * row carries the ID -1.
 */
#include "ControlTest.h"

#include "controls/HVNActionMenuItem.h"
#include "controls/HVNJobBevelButtonMenu.h"
#include "controls/JobPopupMenu.h"
#include "controls/SearchableMenu.h"
#include "support/DataFileTest.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <vector>

using namespace controltest;

namespace {

// Jobs of a data file, and a job menu in an active window. The jobs are the document's (they
// have identifiers) but are not stored: a job list is made from them by hand.
class JobPopupMenuTest : public DataFileTest
{
protected:
    // The menu is made here but not shown, so that tests can spy on Open before the window first
    // shows.
    void SetUp() override
    {
        doc = open();
        a = job("Alder Farm");
        b = job("Birch Mill");
        c = job("Cedar Row");
        window.resize(300, 100);
        menu = new JobPopupMenu(&window);
        menu->setGeometry(10, 10, 200, 26);
    }

    // The job is created by the document but not committed.
    HVNJobPtr job(const QString& label)
    {
        auto j = doc->NewJob();
        j->Label = label;
        return j;
    }
    // The job list is filled by setting Item directly, without the document.
    static HVNJobList jobList(std::vector<HVNJobPtr> jobs)
    {
        HVNJobList list;
        list.Item = std::move(jobs);
        return list;
    }

    void show() { ASSERT_TRUE(showActive(window)); }

    // Row texts in display order.
    QStringList rows() const
    {
        QStringList result;
        for (int row = 0; row < menu->count(); ++row) {
            result << menu->itemText(row);
        }
        return result;
    }

    HVNDocumentPtr doc;
    HVNJobPtr a, b, c;
    QWidget window;
    JobPopupMenu* menu = nullptr;
};

} // namespace

TEST_F(JobPopupMenuTest, RowsFollowTheJobList)
{
    show();
    // With one enabled job the menu shows that job alone and selects it. With two or more jobs,
    // "All Jobs" (ID -1) comes first, then the enabled jobs in list order, and "All Jobs" is
    // selected; a list of only disabled jobs leaves that row alone, and an empty list leaves no
    // rows. For example, c, a, b with a disabled gives "All Jobs", "Cedar Row", "Birch Mill".
    const struct
    {
        const char* name;
        std::vector<HVNJobPtr> jobs;
        std::vector<HVNJobPtr> disabled;
        QStringList rows;
        std::vector<int64_t> ids;
        int64_t selected;
    } cases[] = {
        {"no jobs", {}, {}, {}, {}, -1},
        {"one job", {a}, {}, {"Alder Farm"}, {a->ID()}, a->ID()},
        {"two jobs, one disabled", {a, b}, {a}, {"All Jobs", "Birch Mill"}, {-1, b->ID()}, -1},
        {"three jobs, one disabled",
         {c, a, b},
         {a},
         {"All Jobs", "Cedar Row", "Birch Mill"},
         {-1, c->ID(), b->ID()},
         -1},
        {"two jobs, both disabled", {a, b}, {a, b}, {"All Jobs"}, {-1}, -1},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        // The three job objects are shared by all cases, so every flag is reset, including that of
        // jobs not in the case.
        for (const HVNJobPtr& j : {a, b, c}) {
            j->Disabled = std::find(t.disabled.begin(), t.disabled.end(), j) != t.disabled.end();
        }
        // From a menu showing all three jobs with "All Jobs" selected.
        menu->RefreshList(jobList({a, b, c}));
        // Every case starts from "All Jobs" selected, the row a refresh must move away from or
        // keep.
        menu->SelectByID(-1);
        menu->RefreshList(jobList(t.jobs));
        EXPECT_EQ(rows(), t.rows);
        EXPECT_EQ(menu->IDList(), t.ids);
        EXPECT_EQ(menu->GetSelectedID(), t.selected);
        // The first row is current whenever there are rows.
        EXPECT_EQ(menu->currentIndex(), t.rows.isEmpty() ? -1 : 0);
    }
}

TEST_F(JobPopupMenuTest, OpeningSelectsAllJobsWithoutTellingTheOwner)
{
    // The spies exist before show(), so they catch the Open raised by the first showing.
    QSignalSpy opened(menu, &JobPopupMenu::Open);
    QSignalSpy changes(menu, &JobPopupMenu::Change);
    show();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(rows(), QStringList({"All Jobs"}));
    EXPECT_EQ(menu->GetSelectedID(), -1);
    // Opening fills in "All Jobs" and selects it without a Change.
    EXPECT_EQ(changes.count(), 0);

    // The first change after opening is the owner's to hear: the opening swallows only its own.
    menu->RefreshList(jobList({a, b}));
    EXPECT_EQ(changes.count(), 0) << "All Jobs stays selected";
    menu->SelectByID(b->ID());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(JobPopupMenuTest, FilledBeforeShowingOpensOnce)
{
    QSignalSpy opened(menu, &JobPopupMenu::Open);
    // Filling the menu before it shows raises Open itself, and the later showing does not raise it
    // again.
    menu->RefreshList(jobList({a, b}));
    EXPECT_EQ(opened.count(), 1);
    show();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(rows(), QStringList({"All Jobs", "Alder Farm", "Birch Mill"}));
    EXPECT_EQ(menu->IDList(), std::vector<int64_t>({-1, a->ID(), b->ID()}));
}

TEST_F(JobPopupMenuTest, ChangeComesForTheUserAndForCode)
{
    show();
    menu->RefreshList(jobList({a, b, c}));
    QSignalSpy changes(menu, &JobPopupMenu::Change);

    // Down moves from "All Jobs" to the first job row.
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->GetSelectedID(), a->ID());
    EXPECT_EQ(changes.count(), 1) << "the user's choice";

    menu->SelectByID(c->ID());
    EXPECT_EQ(menu->GetSelectedID(), c->ID());
    EXPECT_EQ(changes.count(), 2) << "a choice made by code";

    menu->SelectByID(c->ID());
    // Selecting the already selected job, then an ID not in the list, keeps Cedar Row and raises
    // nothing.
    menu->SelectByID(4711);
    EXPECT_EQ(menu->GetSelectedID(), c->ID());
    EXPECT_EQ(changes.count(), 2) << "no change, no event";
}

TEST_F(JobPopupMenuTest, RefreshKeepsTheSelectedJob)
{
    show();
    menu->RefreshList(jobList({a, b, c}));
    menu->SelectByID(b->ID());
    QSignalSpy changes(menu, &JobPopupMenu::Change);

    // Alder Farm disabled: Birch Mill moves up a row and stays selected.
    a->Disabled = true;
    // Birch Mill moves from row 2 to row 1; the same job in another row still counts as a change.
    menu->RefreshList(jobList({a, b, c}));
    EXPECT_EQ(rows(), QStringList({"All Jobs", "Birch Mill", "Cedar Row"}));
    EXPECT_EQ(menu->GetSelectedID(), b->ID());
    EXPECT_EQ(menu->currentIndex(), 1);
    EXPECT_EQ(changes.count(), 1) << "the selected row changed";

    menu->RefreshList(jobList({a, b, c}));
    EXPECT_EQ(changes.count(), 1) << "nothing changed";

    // The selected job disabled: back to the first row.
    b->Disabled = true;
    // With the selected job gone, the menu falls back to row 0, "All Jobs", ID -1.
    menu->RefreshList(jobList({a, b, c}));
    EXPECT_EQ(menu->currentIndex(), 0);
    EXPECT_EQ(menu->GetSelectedID(), -1);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(JobPopupMenuTest, RefreshReportsAnotherJobInTheSameRow)
{
    show();
    menu->RefreshList(jobList({a}));
    ASSERT_EQ(menu->GetSelectedID(), a->ID());
    QSignalSpy changes(menu, &JobPopupMenu::Change);
    // Row 0 stays current, but it now means job b instead of a.
    menu->RefreshList(jobList({b}));
    EXPECT_EQ(menu->currentIndex(), 0);
    EXPECT_EQ(menu->GetSelectedID(), b->ID());
    EXPECT_EQ(changes.count(), 1) << "the filter now means another job";
    // An empty list leaves no rows and the ID -1.
    menu->RefreshList(jobList({}));
    EXPECT_EQ(menu->GetSelectedID(), -1);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(JobPopupMenuTest, PressOnAMenuWithoutRowsOpensNothing)
{
    show();
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "no rows" : "rows");
        menu->RefreshList(jobList(empty ? std::vector<HVNJobPtr>{} : std::vector{a, b}));
        // The point lies inside the 200 by 26 menu.
        click(menu, QPoint(20, 13));
        QApplication::processEvents();
        EXPECT_EQ(menu->view()->isVisible(), !empty);
        // The popup is closed between checks so that each one starts from a closed menu.
        menu->hidePopup();
        menu->showPopup();
        EXPECT_EQ(menu->view()->isVisible(), !empty) << "nor from the keyboard";
        menu->hidePopup();
        QApplication::processEvents();
    }
}

TEST(SearchableMenuTest, SelectsTheRowWithTheTextIgnoringCase)
{
    SearchableMenu menu;
    menu.addItems({"1.5", "2.0", "Double Time"});
    const struct
    {
        const char* text;
        int row;
    } cases[] = {{"double time", 2}, {"2.0", 1}, {"3.0", -1}, {"1.5", 0}, {"", -1}, {"Double", -1}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.text);
        menu.SelectBySearch(QString::fromUtf8(t.text));
        EXPECT_EQ(menu.currentIndex(), t.row);
    }
}

namespace {

// A job menu button with three rows in an active window.
class BevelButtonMenuTest : public ::testing::Test
{
protected:
    BevelButtonMenuTest()
    {
        window.resize(200, 100);
        button = new HVNJobBevelButtonMenu(&window);
        button->setGeometry(10, 10, 22, 22);
        // The ampersand in "Smith & Sons" tests how row texts are escaped.
        for (const char* row : {"Alder Farm", "Smith & Sons", "Cedar Row"}) {
            button->AddRow(QString::fromUtf8(row));
        }
        EXPECT_TRUE(showActive(window));
    }

    // Opens the menu with a click and, once it shows, presses the keys in it.
    void chooseWithKeys(const std::vector<Qt::Key>& keys)
    {
        bool shown = false;
        // The queued call runs once events are processed after the click has opened the popup, so
        // it finds that popup active and presses the keys inside it.
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            shown = popup == button->Menu();
            for (Qt::Key key : keys) {
                QTest::keyClick(popup, key);
            }
        });
        click(button, QPoint(11, 11));
        QApplication::processEvents();
        // shown holds only if the active popup was the button's own menu.
        EXPECT_TRUE(shown);
    }

    QWidget window;
    HVNJobBevelButtonMenu* button = nullptr;
};

} // namespace

TEST_F(BevelButtonMenuTest, ChoosingARowRaisesChangedWithItsText)
{
    QSignalSpy changed(button, &HVNJobBevelButtonMenu::Changed);
    // The first Down highlights row 0 and the second row 1, which Return chooses.
    chooseWithKeys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toString(), "Smith & Sons");
    EXPECT_EQ(button->MenuValue(), 1);
    // The action's text doubles the ampersand so it shows literally.
    EXPECT_EQ(button->Menu()->actions()[1]->text(), "Smith && Sons") << "no shortcut mark";
    EXPECT_TRUE(button->Menu()->actions()[1]->isChecked());

    // Escape closes the menu without a choice.
    chooseWithKeys({Qt::Key_Escape});
    EXPECT_EQ(changed.count(), 1) << "a menu closed without a choice";
    EXPECT_EQ(button->MenuValue(), 1);
}

TEST_F(BevelButtonMenuTest, SelectBySearchSetsTheMenuValue)
{
    const struct
    {
        const char* text;
        int64_t value;
    } cases[] = {{"cedar row", 2}, {"", -1},          {"Smith & Sons", 1},
                 {"Barn", -1},     {"ALDER FARM", 0}, {"Alder", -1}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.text);
        button->SelectBySearch(QString::fromUtf8(t.text));
        EXPECT_EQ(button->MenuValue(), t.value);
        // Only the chosen row's action is checked, and none when the value is -1.
        for (int64_t row = 0; row < button->RowCount(); ++row) {
            EXPECT_EQ(button->Menu()->actions()[row]->isChecked(), row == t.value);
        }
    }
    // Deleting every row also resets the value to -1.
    button->DeleteAllRows();
    EXPECT_EQ(button->RowCount(), 0);
    EXPECT_EQ(button->MenuValue(), -1);
}

TEST(ActionMenuItemTest, ChoosingCallsTheHandlerWithItsParameters)
{
    HVNActionMenuItem item(QStringLiteral("New Entry..."));
    EXPECT_TRUE(item.userInfo.isEmpty());
    EXPECT_FALSE(item.isEnabled()) << "no handler, disabled";
    EXPECT_TRUE(item.Action()) << "without a handler the choice counts as handled";

    const Date day(2024, 5, 13);
    item.userInfo.setValue(QStringLiteral("date"), day);
    std::vector<std::pair<HVNActionMenuItem*, Date>> calls;
    bool answer = true;
    // The handler gets the chosen item and its userInfo, and reads "date" from it, falling back to
    // the zero-second date when the key is absent.
    item.setActionDelegate([&](HVNActionMenuItem& chosen, HVNActionMenuItem::Dictionary& info) {
        const Variant* date = info.Find(QStringLiteral("date"));
        calls.emplace_back(&chosen, date ? date->DateValue() : Date::fromTotalSeconds(0));
        return answer;
    });
    EXPECT_TRUE(item.isEnabled());

    QMenu menu;
    menu.addAction(&item);
    // Triggering the action calls the handler once, with the item itself and the stored day.
    item.trigger();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, &item);
    EXPECT_EQ(calls[0].second, day);

    // Action() calls the handler as well and returns its answer, so after two more calls there are
    // three in all.
    EXPECT_TRUE(item.Action());
    answer = false;
    EXPECT_FALSE(item.Action()) << "the handler's answer: unhandled";
    EXPECT_EQ(calls.size(), 3u);

    // Removing the handler disables the item again.
    item.setActionDelegate(nullptr);
    EXPECT_FALSE(item.isEnabled());
}
