/*
 * Tests WindowKit placement. PlaceCentred takes a window rectangle, a point to centre on and a
 * free screen area, and returns the top-left corner to move to. SetUpFixedWindow must keep the
 * top-left of a window taller than the screen on that screen.
 */
#include "platform/widgets/WindowKit.h"

#include <QMainWindow>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Prints a point as (x, y) in gtest failure messages.
void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << "(" << p.x() << ", " << p.y() << ")";
}

} // namespace

TEST(WindowPlacement, CentredAndKeptInsideTheFreeArea)
{
    // A screen of 800 x 550 (1600 x 1100 at scale 2) whose panel takes the top 30 pixels.
    const QRect area(0, 30, 800, 520);
    // The area's centre is (399, 289), and a 400 by 300 window goes to (399 - 199, 289 - 149) =
    // (200, 140): each coordinate is the centre less half of one less than the size. The result is
    // then kept inside the area, and when the window is larger than the area the top-left edge
    // wins.
    const struct
    {
        const char* what;
        QSize size;
        QPoint centre;
        QPoint place;
    } cases[] = {
        {"fits: centred", {400, 300}, area.center(), {200, 140}},
        {"the main window on a small screen: top at the panel",
         {560, 669},
         area.center(),
         {120, 30}},
        {"wider and taller than the area: at its top-left", {900, 700}, area.center(), {0, 30}},
        {"centred on a window near the right edge", {200, 100}, {780, 300}, {600, 251}},
        {"centred on a window near the bottom", {200, 100}, {300, 540}, {201, 450}},
        {"centred on a window above the area", {200, 100}, {300, 0}, {201, 30}},
        {"centred on a window left of the area", {200, 100}, {-50, 300}, {0, 251}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The window starts at (-1000, -1000) to show that only its size counts, not where it was.
        EXPECT_EQ(WindowKit::PlaceCentred(QRect(QPoint(-1000, -1000), c.size), c.centre, area),
                  c.place);
    }
}

TEST(WindowPlacement, AFixedWindowTallerThanTheScreenKeepsItsTitleOnIt)
{
    // The test screen is smaller than the window: its top-left corner stays on the screen.
    QMainWindow window;
    WindowKit::SetUpFixedWindow(&window, QStringLiteral("Tall"), 300, 5000);
    const QRect area = window.screen()->availableGeometry();
    EXPECT_GE(window.pos().y(), area.top());
    EXPECT_GE(window.pos().x(), area.left());
}
