/*
 * Checks the toolbar control through real widgets. Each test builds a shown toolbar whose owner
 * fills it with two items when Open fires, then drives it with synthetic presses, moves and
 * releases. It reads back item state, Action identifiers and painted pixels. The fixture records
 * the Open and ValidateItem calls in `log` and each Action in `actions`, so tests can check the
 * order of calls. Colours are read at an item's icon centre, whose position depends on the display
 * mode, and are compared either exactly or, for the faded disabled look, within rounding.
 */
#include "ControlTest.h"

#include "controls/KXToolbar.h"
#include "controls/KXToolbarItem.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <cmath>
#include <memory>
#include <vector>

using namespace controltest;

namespace {

// The toolbar's expected background: faded() blends icons toward it, and the border test expects
// it wherever no line is drawn.
const QColor kBackground(173, 182, 191);
const QColor kGreen(100, 200, 50);
const QColor kBlue(20, 40, 200);

// Returns shared ownership so a test can keep a handle after AppendItem;
// ClosingDropsTheItemsPictures relies on this to inspect the icon once the toolbar is gone.
std::shared_ptr<KXToolbarItem> makeItem(const QString& id, const QString& label,
                                        const QString& help, const QImage& icon)
{
    auto item = std::make_shared<KXToolbarItem>();
    item->identifier = id;
    item->setIcon(icon);
    item->Label = label;
    item->HelpTag = help;
    return item;
}

// An icon's colour in the disabled look: the mask at 150 lets 105 of 255 of the icon through.
QColor faded(const QColor& c)
{
    // Integer division truncates, so faded(kBlue) gives (20*105+173*150)/255 = 110,
    // (40*105+182*150)/255 = 123 and (200*105+191*150)/255 = 194; near() absorbs the difference
    // from the toolbar's own rounding.
    const auto mix = [](int icon, int back) { return (icon * 105 + back * 150) / 255; };
    return QColor(mix(c.red(), kBackground.red()), mix(c.green(), kBackground.green()),
                  mix(c.blue(), kBackground.blue()));
}

// Colours that differ by rounding only.
bool near(const QColor& a, const QColor& b)
{
    // Two units per channel is enough to cover the truncation in faded().
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

// The label width the toolbar works with: the small system font (two points smaller than the
// application's), truncated.
int64_t labelWidth(const QString& label)
{
    QFont small = QApplication::font();
    small.setPointSizeF(small.pointSizeF() - 2);
    // Truncated rather than rounded, so the value equals WidthForDisplayMode exactly, as
    // ItemWidthsFollowTheDisplayMode compares with EXPECT_EQ.
    return static_cast<int64_t>(std::trunc(QFontMetricsF(small).horizontalAdvance(label)));
}

// A 560 x 60 toolbar at the top of an active window, filled by its owner in `Open` with
// "newtime" (a green icon) and "print" (a blue icon), a bottom border, in the given mode. The
// owner enables the identifiers in `enabled`.
class ToolbarTest : public ::testing::Test
{
protected:
    // The Open handler and ValidateItem must be installed before show(), because showing raises
    // Open and then validates every item, as the first test's log shows. The defaults enable both
    // items and draw only the bottom border.
    void build(int64_t mode, QStringList enabledIds = {"newtime", "print"},
               const QString& borders = QStringLiteral("b"))
    {
        enabled = enabledIds;
        window.resize(560, 100);
        toolbar = new KXToolbar(&window);
        toolbar->setGeometry(0, 0, 560, 60);
        // `mode` and `borders` are captured by value because the handler runs later, during
        // show().
        QObject::connect(toolbar, &KXToolbar::Open, [this, mode, borders] {
            log << QStringLiteral("Open");
            toolbar->AppendItem(makeItem(QStringLiteral("newtime"), QStringLiteral("New Time"),
                                         QStringLiteral("Create new time entry"),
                                         solid(32, 32, kGreen)));
            toolbar->AppendItem(makeItem(QStringLiteral("print"), QStringLiteral("Print"),
                                         QStringLiteral("Print visible items"),
                                         solid(32, 32, kBlue)));
            toolbar->SetupBorders(borders);
            toolbar->setDisplayMode(mode);
        });
        toolbar->ValidateItem = [this](KXToolbarItem& item) {
            log << QStringLiteral("Validate ") + item.identifier;
            // `enabled` is read at validation time, so a test may change it and call
            // validateItems() again.
            return enabled.contains(item.identifier);
        };
        QObject::connect(toolbar, &KXToolbar::Action,
                         [this](KXToolbarItem* item) { actions << item->identifier; });
        toolbar->show();
        // The window must be active: while it is inactive, the items draw in the faded look.
        ASSERT_TRUE(showActive(window));
    }

    // The middle of an item's icon in display mode 1 or 2.
    QPoint iconCentre(int64_t index) const
    {
        // In mode 2 an item is its 32-pixel icon alone, so item 0 at Left 13 has its centre at
        // (29, 20); in mode 1 the centre is taken from the label's width.
        const KXToolbarItem* item = toolbar->item(index);
        if (toolbar->DisplayMode() == 2) {
            return QPoint(static_cast<int>(item->Left) + 16, 20);
        }
        return QPoint(static_cast<int>(item->Left + labelWidth(item->Label) / 2), 22);
    }
    QColor iconColour(int64_t index)
    {
        // Each call takes a fresh shot, so it sees the current state rather than what the window
        // last showed.
        return at(shot(*toolbar), iconCentre(index).x(), iconCentre(index).y());
    }

    QWidget window;
    // Owned by `window` as its parent; a test that deletes it must call build() again before using
    // it.
    KXToolbar* toolbar = nullptr;
    QStringList enabled;
    QStringList log;
    QStringList actions;
};

} // namespace

TEST_F(ToolbarTest, OwnerFillsItInOpenThenItemsAreValidated)
{
    // Only "print" is enabled, so item 0 must come back disabled; validation runs after Open and
    // in item order.
    build(1, {QStringLiteral("print")});
    EXPECT_EQ(log, QStringList({"Open", "Validate newtime", "Validate print"}));
    ASSERT_EQ(toolbar->itemCount(), 2);
    EXPECT_FALSE(toolbar->item(0)->Enabled);
    EXPECT_TRUE(toolbar->item(1)->Enabled);
    // Opening happens once.
    toolbar->open();
    window.hide();
    window.show();
    EXPECT_EQ(log.count(QStringLiteral("Open")), 1);
}

TEST_F(ToolbarTest, WithoutValidateItemEveryItemIsDisabled)
{
    build(1);
    // With no ValidateItem, validateItems() disables every item, and a click on one raises no
    // Action.
    toolbar->ValidateItem = nullptr;
    toolbar->validateItems();
    for (int64_t i = 0; i < toolbar->itemCount(); ++i) {
        EXPECT_FALSE(toolbar->item(i)->Enabled);
    }
    const QPoint p = iconCentre(0);
    click(toolbar, p);
    EXPECT_TRUE(actions.isEmpty());
}

TEST_F(ToolbarTest, LaysItemsOutInThirteenPixelStepsAndHitsStrictly)
{
    build(2);
    // In mode 2 each item is 32 wide with 13 pixels before the first item and between items: 13,
    // then 13 + 32 + 13 = 58.
    EXPECT_EQ(toolbar->item(0)->Left, 13);
    EXPECT_EQ(toolbar->item(1)->Left, 58);
    struct Case
    {
        int x, y;
        int64_t index;
    };
    // Hits are strict on both sides: item 0 covers x 14 to 44 (Left < x < Left + 32), item 1
    // covers 59 to 89, and y must lie strictly between 0 and 60.
    const Case cases[] = {
        {14, 30, 0}, {44, 30, 0},  {13, 30, -1}, {45, 30, -1},  {50, 30, -1},
        {59, 30, 1}, {89, 30, 1},  {90, 30, -1}, {14, 1, 0},    {14, 59, 0},
        {14, 0, -1}, {14, 60, -1}, {5, 30, -1},  {300, 30, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << ", y " << c.y);
        EXPECT_EQ(toolbar->FindToolAtPoint(c.x, c.y), c.index);
    }
}

TEST_F(ToolbarTest, ItemWidthsFollowTheDisplayMode)
{
    build(1);
    KXToolbarItem wide;
    wide.Label = QStringLiteral("A rather long label");
    wide.setIcon(solid(32, 32, kGreen));
    KXToolbarItem narrow;
    narrow.Label = QStringLiteral("i");
    narrow.setIcon(solid(32, 32, kGreen));
    KXToolbarItem bare; // no icon: measured by its label alone
    bare.Label = QStringLiteral("i");
    struct Case
    {
        const char* name;
        const KXToolbarItem& item;
        int64_t mode, width;
    };
    // Modes 1 and 3 take the larger of the label and the 32-pixel icon, modes 0 and 1 measure
    // alike, mode 2 is the icon alone, mode 4 uses a 20-pixel icon, and an item with no icon is
    // measured by its label.
    const Case cases[] = {
        {"label wider than icon, mode 1", wide, 1, labelWidth(wide.Label)},
        {"label wider than icon, mode 3", wide, 3, labelWidth(wide.Label)},
        {"label narrower than icon", narrow, 1, 32},
        {"other modes measure as 1", narrow, 0, 32},
        {"icon only", wide, 2, 32},
        {"small icon", wide, 4, 20},
        {"no icon", bare, 1, labelWidth(bare.Label)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item.WidthForDisplayMode(c.mode), c.width);
    }
}

TEST_F(ToolbarTest, ReleaseOverThePressedItemRaisesAction)
{
    build(2);
    const QPoint item0(30, 30);
    const QPoint item1(70, 30);
    const QPoint gap(50, 30);
    const QPoint below(30, 80); // in the window, below the toolbar
    struct Case
    {
        const char* name;
        QPoint pressAt, releaseAt;
        QStringList actions;
    };
    // Only a release over the item that was pressed raises Action; releases over another item, the
    // gap at x 50 or below the toolbar raise nothing.
    const Case cases[] = {
        {"same item", item0, item0, {"newtime"}},
        {"other item", item0, item1, {}},
        {"gap", item0, gap, {}},
        {"outside the toolbar", item0, below, {}},
        {"second item", item1, item1, {"print"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actions.clear();
        press(toolbar, c.pressAt);
        move(toolbar, c.releaseAt);
        release(toolbar, c.releaseAt);
        EXPECT_EQ(actions, c.actions);
        // After every release the press is forgotten: no pressed item (-1), and the drawn state is
        // back at -1000.
        EXPECT_EQ(toolbar->MouseDownTool(), -1);
        EXPECT_EQ(toolbar->DragLastDrawnState(), -1000);
    }
}

TEST_F(ToolbarTest, PressOnAGapOrADisabledItemIsRefused)
{
    build(2, {QStringLiteral("print")});
    // x 30 is item 0, which the owner left disabled, and x 50 is the gap. Neither may show the
    // pressed state (1) or raise Action.
    for (const QPoint p : {QPoint(30, 30), QPoint(50, 30)}) {
        SCOPED_TRACE(::testing::Message() << "x " << p.x());
        press(toolbar, p);
        move(toolbar, QPoint(p.x() + 1, p.y()));
        EXPECT_NE(toolbar->DragLastDrawnState(), 1);
        release(toolbar, p);
        EXPECT_TRUE(actions.isEmpty());
    }
}

TEST_F(ToolbarTest, PressedLookFollowsThePointer)
{
    build(2);
    EXPECT_EQ(iconColour(0), kGreen);
    press(toolbar, QPoint(30, 30));
    // The pressed look is the icon at 60 %: kGreen (100, 200, 50) becomes (60, 120, 30).
    EXPECT_EQ(iconColour(0), QColor(60, 120, 30)) << "pressed at once";
    move(toolbar, QPoint(50, 30));
    // Leaving the item while the button is still down draws it unpressed (state 0); coming back
    // draws it pressed again (state 1).
    EXPECT_EQ(toolbar->DragLastDrawnState(), 0);
    EXPECT_EQ(iconColour(0), kGreen) << "off the item";
    move(toolbar, QPoint(31, 30));
    EXPECT_EQ(toolbar->DragLastDrawnState(), 1);
    EXPECT_EQ(iconColour(0), QColor(60, 120, 30)) << "back over it";
    release(toolbar, QPoint(31, 30));
    EXPECT_EQ(actions, QStringList({"newtime"}));
    EXPECT_EQ(iconColour(0), kGreen);
}

TEST_F(ToolbarTest, DisabledLookWhileInactiveOrDisabled)
{
    build(2, {QStringLiteral("newtime")});
    EXPECT_EQ(iconColour(0), kGreen);
    // Item 1 ("print") was not enabled by the owner, so its icon is drawn faded.
    EXPECT_TRUE(near(iconColour(1), faded(kBlue))) << "an item the owner disabled";

    // What the window shows, not a fresh painting: the toolbar must repaint by itself.
    const auto shown = [this] {
        // Pending events are processed before the grab, so the grabbed pixel shows what the
        // toolbar repainted after the activation change.
        QApplication::processEvents();
        const QPoint p = toolbar->mapTo(&window, iconCentre(0));
        return at(window.screen()->grabWindow(window.winId()).toImage(), p.x(), p.y());
    };
    QWidget other;
    ASSERT_TRUE(showActive(other));
    EXPECT_TRUE(near(shown(), faded(kGreen))) << "inactive window";
    EXPECT_TRUE(near(iconColour(0), faded(kGreen)));
    // The faded look comes from the window's state; the item's own Enabled flag stays true.
    EXPECT_TRUE(toolbar->item(0)->Enabled);

    ASSERT_TRUE(showActive(window));
    EXPECT_EQ(shown(), kGreen);
    toolbar->setEnabled(false);
    EXPECT_TRUE(near(shown(), faded(kGreen))) << "disabled toolbar";
    EXPECT_TRUE(toolbar->item(0)->Enabled);
}

TEST_F(ToolbarTest, ItemsSwitchedOffLeaveTheControlsOnTheToolbarAlone)
{
    build(2);
    auto* popup = new QComboBox(toolbar);
    popup->addItem(QStringLiteral("Days"));
    // The combo box sits at x 270, clear of both items, so clicks at x 31 reach item 0.
    popup->setGeometry(270, 13, 98, 20);
    popup->show();

    // Switching the items off fades them and refuses presses on them, yet it leaves every item's
    // Enabled flag and every child control enabled.
    toolbar->setItemsEnabled(false);
    EXPECT_TRUE(near(iconColour(0), faded(kGreen))) << "items in the disabled look";
    EXPECT_TRUE(toolbar->item(0)->Enabled);
    EXPECT_TRUE(popup->isEnabled()) << "the pop-up on the toolbar stays enabled";
    click(toolbar, QPoint(31, 30));
    EXPECT_TRUE(actions.isEmpty()) << "presses on items are refused";

    toolbar->setItemsEnabled(true);
    EXPECT_EQ(iconColour(0), kGreen);
    click(toolbar, QPoint(31, 30));
    EXPECT_EQ(actions, QStringList({"newtime"}));
}

TEST_F(ToolbarTest, RepaintsWhenItsWindowTurnsActiveOrInactive)
{
    build(2);
    samePaletteWhenInactive(window);
    for (const QEvent::Type type : {QEvent::WindowDeactivate, QEvent::WindowActivate}) {
        SCOPED_TRACE(type);
        // Each activation change must cause exactly one paint.
        EXPECT_EQ(paintsAfter(*toolbar, type), 1);
    }
}

TEST_F(ToolbarTest, BottomLineWhenTheBordersHoldB)
{
    struct Case
    {
        QString borders;
        QColor bottom;
    };
    // Any border string containing "b" draws a one-pixel line of grey 85 on the bottom row (y 59);
    // row 58 stays background.
    const Case cases[] = {
        {QStringLiteral("b"), grey(85)},
        {QStringLiteral("tbr"), grey(85)},
        {QString(), kBackground},
        {QStringLiteral("lrt"), kBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.borders.toStdString());
        // On the first pass `toolbar` is still nullptr, and deleting it does nothing.
        delete toolbar;
        build(2, {}, c.borders);
        const QImage image = shot(*toolbar);
        EXPECT_EQ(at(image, 300, 59), c.bottom);
        EXPECT_EQ(at(image, 300, 58), kBackground);
    }
}

TEST_F(ToolbarTest, ModeAndBorderChangesWaitForTheNextPainting)
{
    build(2, {}, QString());
    PaintCounter paints(toolbar);
    // Neither the border nor the mode change may schedule a paint, yet the items are laid out at
    // once: 13 + 20 + 13 = 46 in mode 4.
    toolbar->SetupBorders(QStringLiteral("b"));
    toolbar->setDisplayMode(4);
    QApplication::processEvents();
    EXPECT_EQ(paints.count, 0);
    EXPECT_EQ(toolbar->item(1)->Left, 13 + 20 + 13) << "laid out at once";
    // Validation schedules exactly one paint, and that paint already shows the new bottom line.
    toolbar->validateItems();
    QApplication::processEvents();
    EXPECT_EQ(paints.count, 1);
    EXPECT_EQ(at(shot(*toolbar), 300, 59), grey(85));
}

TEST_F(ToolbarTest, HoverShowsTheItemsHelpTag)
{
    build(2);
    move(toolbar, QPoint(30, 30));
    // The tooltip follows the item under the pointer and is cleared over the gap at x 50.
    EXPECT_EQ(toolbar->toolTip(), QStringLiteral("Create new time entry"));
    move(toolbar, QPoint(70, 30));
    EXPECT_EQ(toolbar->toolTip(), QStringLiteral("Print visible items"));
    move(toolbar, QPoint(50, 30));
    EXPECT_EQ(toolbar->toolTip(), QString());
}

TEST_F(ToolbarTest, PerformSelectorRaisesActionForTheFirstMatch)
{
    build(2, {QStringLiteral("newtime")});
    // The twin's identifier differs from "print" only in case, so a case-insensitive match finds
    // both.
    auto twin = makeItem(QStringLiteral("Print"), QStringLiteral("Twin"), QString(), QImage());
    toolbar->AppendItem(twin);
    struct Case
    {
        QString identifier;
        QStringList actions;
    };
    // Matching ignores case and stops at the first item, so "print" and "PRINT" raise only the
    // original item. Action is raised even though that item is disabled.
    const Case cases[] = {
        {QStringLiteral("newtime"), {"newtime"}},
        {QStringLiteral("print"), {"print"}}, // disabled, and shared with the twin
        {QStringLiteral("PRINT"), {"print"}},
        {QStringLiteral("missing"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        actions.clear();
        toolbar->performSelector(c.identifier);
        EXPECT_EQ(actions, c.actions);
    }
}

TEST_F(ToolbarTest, ContextualPressGoesToTheOwnerAndPressesNoItem)
{
    build(2);
    std::vector<int64_t> asked;
    bool take = false;
    toolbar->ContextualMenuClick = [&](int64_t argument) {
        asked.push_back(argument);
        return take;
    };
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "taken" : "refused");
        take = taken;
        asked.clear();
        click(toolbar, QPoint(30, 30), Qt::RightButton);
        // The owner is asked with 0 for a right press at x 30 whether it takes the press or not,
        // and no Action follows either way.
        EXPECT_EQ(asked, std::vector<int64_t>({0}));
        EXPECT_TRUE(actions.isEmpty());
    }
}

TEST_F(ToolbarTest, ClosingDropsTheItemsPictures)
{
    build(1);
    auto held =
        makeItem(QStringLiteral("held"), QStringLiteral("Held"), QString(), solid(32, 32, kGreen));
    toolbar->AppendItem(held);
    delete toolbar;
    // Deleting the toolbar clears the icon even of an item the test still holds.
    EXPECT_TRUE(held->Icon().isNull());
}

TEST_F(ToolbarTest, ItemWithoutIconDrawsItsLabelAlone)
{
    build(1);
    auto bare = makeItem(QStringLiteral("bare"), QStringLiteral("Bare"), QString(), QImage());
    bare->Enabled = true;
    toolbar->AppendItem(bare);
    toolbar->performLayout();
    for (const int64_t state :
         {KXToolbarItem::Normal, KXToolbarItem::Pressed, KXToolbarItem::Disabled}) {
        SCOPED_TRACE(state);
        QImage image(200, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter g(&image);
        bare->Left = 10;
        // The item is drawn directly in mode 1 at Left 10, in each state; some non-white pixel in
        // the label area counts as drawn.
        bare->Draw(g, state, 1);
        g.end();
        bool drawn = false;
        for (int x = 10; x < 60 && !drawn; ++x) {
            for (int y = 30; y < 60 && !drawn; ++y) {
                drawn = image.pixel(x, y) != qRgb(255, 255, 255);
            }
        }
        EXPECT_TRUE(drawn) << "the label";
        EXPECT_TRUE(bare->Icon(state).isNull());
    }
    // The item with no icon is also painted through the toolbar itself.
    shot(*toolbar);
}
