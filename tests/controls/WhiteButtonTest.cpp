/*
 * Checks the white push button: its frame and two-tone face colours, its pressed, disabled and
 * inactive looks, and how a press, moves and a release become an Action signal. It also checks how
 * an owner's MouseDown callback can take a press over and receive MouseDrag and MouseUp instead.
 * The fixture places a 50 x 20 button in an active window. Colour checks read a fresh shot of the
 * button, and tests drive it with synthetic mouse events.
 */
#include "ControlTest.h"

#include "controls/KXWhiteButton.h"

#include <QPainter>
#include <QSignalSpy>
#include <vector>

using namespace controltest;

namespace {

// A "New" button of 50 x 20 at (10, 10) in an active window, as the job list places it.
class WhiteButtonTest : public ::testing::Test
{
protected:
    WhiteButtonTest()
    {
        window.resize(120, 60);
        button = new KXWhiteButton(&window);
        button->setGeometry(10, 10, 50, 20);
        button->Caption = QStringLiteral("New");
        // Active so that the normal look is drawn; while the window is inactive the face is drawn
        // flat.
        EXPECT_TRUE(showActive(window));
    }

    // The upper face at (10, 5) and the lower face at (10, 14), left of the caption.
    QColor upper() { return at(shot(*button), 3, 5); }
    QColor lower() { return at(shot(*button), 3, 14); }

    QWidget window;
    KXWhiteButton* button = nullptr;
};

} // namespace

TEST_F(WhiteButtonTest, DrawsAFrameAroundATwoToneFace)
{
    struct Case
    {
        int x, y, grey;
    };
    // The top edge is grey 125 and the other edges are grey 151. The upper face (rows 1 to 9) is
    // 251 and the lower face (rows 10 to 18) is 238.
    const Case cases[] = {
        {10, 0, 125}, {0, 10, 151}, {49, 10, 151}, {10, 19, 151},
        {3, 1, 251},  {3, 9, 251},  {3, 10, 238},  {3, 18, 238},
    };
    const QImage image = shot(*button);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(at(image, c.x, c.y), grey(c.grey));
    }
}

TEST_F(WhiteButtonTest, ReleaseInsideRaisesAction)
{
    struct Case
    {
        QPoint release; // in the button's coordinates
        int actions;
    };
    // Inside is strict: (1, 1) and (49, 19) count, while row 0, column 0, x 50 and y 20 are all
    // outside.
    const Case cases[] = {
        {{25, 10}, 1}, {{1, 1}, 1},   {{49, 19}, 1}, {{0, 10}, 0},
        {{25, 0}, 0},  {{50, 10}, 0}, {{25, 20}, 0}, {{-5, 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.release.x() << ", " << c.release.y() << ")");
        QSignalSpy action(button, &KXWhiteButton::Action);
        press(button, QPoint(25, 10));
        move(button, c.release);
        release(button, c.release);
        EXPECT_EQ(action.count(), c.actions);
        // The button returns to state 0 after every release, whether or not Action was raised.
        EXPECT_EQ(button->State(), 0);
    }
}

TEST_F(WhiteButtonTest, PressedLookFollowsThePointer)
{
    QSignalSpy action(button, &KXWhiteButton::Action);
    EXPECT_EQ(upper(), grey(251));
    press(button, QPoint(25, 10));
    // Pressed, the two faces darken to 175 and 166.
    EXPECT_EQ(upper(), grey(175));
    EXPECT_EQ(lower(), grey(166));
    // Leaving the button while the mouse is held restores the normal look; coming back presses it
    // again.
    move(button, QPoint(70, 10));
    EXPECT_EQ(upper(), grey(251)) << "outside";
    move(button, QPoint(30, 10));
    EXPECT_EQ(upper(), grey(175)) << "back inside";
    release(button, QPoint(30, 10));
    EXPECT_EQ(action.count(), 1);
    EXPECT_EQ(upper(), grey(251));
}

TEST_F(WhiteButtonTest, DisabledButtonRefusesPressesAndLooksFlat)
{
    int asked = 0;
    button->MouseDown = [&asked](int64_t, int64_t) {
        ++asked;
        return false;
    };
    QSignalSpy action(button, &KXWhiteButton::Action);
    button->Enabled(false);
    click(button, QPoint(25, 10));
    // A disabled button asks the owner nothing and raises no Action.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(action.count(), 0);
    const QImage image = shot(*button);
    // Disabled, both edges are drawn in 175 and both faces in 251.
    EXPECT_EQ(at(image, 10, 0), grey(175));
    EXPECT_EQ(at(image, 0, 10), grey(175));
    EXPECT_EQ(at(image, 3, 5), grey(251));
    EXPECT_EQ(at(image, 3, 14), grey(251));

    button->Enabled(true);
    EXPECT_EQ(lower(), grey(238));
    // Re-enabled, the press reaches the owner first; its false lets the button handle the press,
    // so Action is raised.
    click(button, QPoint(25, 10));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(action.count(), 1);
}

TEST_F(WhiteButtonTest, LooksDisabledWhileTheWindowIsInactive)
{
    QWidget other;
    ASSERT_TRUE(showActive(other));
    // Inactive, the lower face is flat (251) although Enabled() stays true.
    EXPECT_EQ(lower(), grey(251));
    EXPECT_TRUE(button->Enabled());
    ASSERT_TRUE(showActive(window));
    EXPECT_EQ(lower(), grey(238));
}

TEST_F(WhiteButtonTest, RepaintsWhenItsWindowTurnsActiveOrInactive)
{
    samePaletteWhenInactive(window);
    for (const QEvent::Type type : {QEvent::WindowDeactivate, QEvent::WindowActivate}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(paintsAfter(*button, type), 1);
    }
}

TEST_F(WhiteButtonTest, OwnerCanTakeAPressOver)
{
    std::vector<QPoint> downs;
    button->MouseDown = [&downs](int64_t x, int64_t y) {
        downs.emplace_back(static_cast<int>(x), static_cast<int>(y));
        return true;
    };
    QSignalSpy action(button, &KXWhiteButton::Action);
    QSignalSpy drags(button, &KXWhiteButton::MouseDrag);
    QSignalSpy ups(button, &KXWhiteButton::MouseUp);
    press(button, QPoint(25, 10));
    // When MouseDown returns true, the press stays the owner's: the look is unchanged and no
    // Action is raised.
    EXPECT_EQ(upper(), grey(251)) << "the look does not change";
    move(button, QPoint(30, 12));
    release(button, QPoint(30, 12));
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], QPoint(25, 10));
    ASSERT_EQ(drags.count(), 1);
    // MouseDrag's first argument is x and MouseUp's second argument is y, both in the button's
    // coordinates.
    EXPECT_EQ(drags.at(0).at(0).toLongLong(), 30);
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(ups.at(0).at(1).toLongLong(), 12);
    EXPECT_EQ(action.count(), 0);

    // The next press is the button's own again when the owner lets it go.
    button->MouseDown = nullptr;
    click(button, QPoint(25, 10));
    EXPECT_EQ(action.count(), 1);
}

TEST_F(WhiteButtonTest, ContextualClickIsRefused)
{
    int asked = 0;
    button->MouseDown = [&asked](int64_t, int64_t) {
        ++asked;
        return false;
    };
    QSignalSpy action(button, &KXWhiteButton::Action);
    // A right press first asks the owner, then, refused, leaves the button unpressed and raises no
    // Action.
    press(button, QPoint(25, 10), Qt::RightButton);
    EXPECT_EQ(button->State(), 0);
    EXPECT_EQ(upper(), grey(251));
    release(button, QPoint(25, 10), Qt::RightButton);
    EXPECT_EQ(asked, 1) << "the owner is asked first";
    EXPECT_EQ(action.count(), 0);
}

TEST_F(WhiteButtonTest, IconGoesOverTheCaptionAndTheOwnerPaintsLast)
{
    button->Icon = solid(8, 8, QColor(0, 150, 0));
    QObject::connect(button, &KXWhiteButton::Paint,
                     [](QPainter& g) { g.fillRect(QRect(46, 2, 2, 2), Qt::red); });
    const QImage image = shot(*button);
    // The 8 x 8 icon is drawn centred over the caption, and the Paint handler runs after the face,
    // so its red square shows.
    EXPECT_EQ(at(image, 25, 10), QColor(0, 150, 0));
    EXPECT_EQ(at(image, 46, 2), QColor(Qt::red));
}

TEST(WhiteButtonOpenTest, TakesItsEnabledFlagFromTheWidgetWhenItOpens)
{
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        KXWhiteButton button;
        QSignalSpy opened(&button, &KXWhiteButton::Open);
        // A fresh button reports disabled until open() copies the widget's enabled flag. open()
        // raises Open once, and a later show() does not raise it again.
        EXPECT_FALSE(button.Enabled());
        button.setEnabled(enabled);
        button.open();
        EXPECT_EQ(button.Enabled(), enabled);
        EXPECT_EQ(opened.count(), 1);
        button.show();
        EXPECT_EQ(opened.count(), 1);
    }
}
