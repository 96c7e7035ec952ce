/*
 * Tests image helpers. KXGraphics::PictureAndMask turns a picture whose lower half is a grey mask
 * into one image of its upper half with alpha. PictureKit converts between alpha and a grey mask
 * and maps colours through a lookup table. KXToolbarItem makes pressed and disabled looks, caches
 * them and draws an icon by display mode. `withMaskBelow` builds the split sources and `pixel`
 * reads colours with their alpha. `solid` and `grey` come from ControlTest.
 */
#include "ControlTest.h"

#include "controls/KXGraphics.h"
#include "controls/KXToolbarItem.h"
#include "platform/widgets/PictureKit.h"

#include <QPainter>

using namespace controltest;

namespace {

// A picture of the given height whose upper half is `colour` and whose lower half, the mask,
// is `maskValue` grey; for an odd height the middle row is red.
QImage withMaskBelow(int width, int height, QColor colour, int maskValue)
{
    // RGB32 has no alpha of its own, so any transparency in the result can only come from the mask
    // half.
    QImage source(width, height, QImage::Format_RGB32);
    // The whole image takes the mask grey first; the loop then paints the top half, leaving the
    // grey below.
    source.fill(grey(maskValue));
    // Rounds down. For height 33, rows 0 to 15 get the colour, row 16 is red and rows 17 to 32
    // stay grey.
    const int half = height / 2;
    for (int y = 0; y < half; ++y) {
        for (int x = 0; x < width; ++x) {
            source.setPixelColor(x, y, colour);
        }
    }
    if (height % 2 != 0) {
        for (int x = 0; x < width; ++x) {
            source.setPixelColor(x, half, Qt::red);
        }
    }
    return source;
}

QColor pixel(const QImage& image, int x, int y)
{
    // fromRgba keeps the alpha, so comparisons check transparency as well as colour.
    return QColor::fromRgba(image.pixel(x, y));
}

} // namespace

TEST(PictureAndMaskTest, HalvesThePictureAndMasksItWithTheLowerHalf)
{
    struct Case
    {
        int width, height;
        int maskValue;
        QSize size;
        // The alpha expected at both corners of the result.
        int alpha;
    };
    // The expected alpha is 255 minus the mask grey: black gives 255, white 0, and 100 gives 155.
    // A height of 33 gives 16 rows, and a height of 2 gives the smallest result, 1 row.
    const Case cases[] = {
        {32, 64, 0, {32, 32}, 255},   // black: opaque
        {32, 64, 255, {32, 32}, 0},   // white: clear
        {32, 64, 100, {32, 32}, 155}, // grey: partly clear
        {32, 33, 0, {32, 16}, 255},   // odd height: the red middle row is in neither half
        {5, 2, 0, {5, 1}, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << " x " << c.height << ", mask " << c.maskValue);
        const QImage source = withMaskBelow(c.width, c.height, QColor(10, 20, 30), c.maskValue);
        const QImage result = KXGraphics::PictureAndMask(source);
        ASSERT_EQ(result.size(), c.size);
        // Only the top-left and bottom-right pixels are checked, enough to catch a shifted or
        // stretched half.
        for (const QPoint p : {QPoint(0, 0), QPoint(c.size.width() - 1, c.size.height() - 1)}) {
            EXPECT_EQ(pixel(result, p.x(), p.y()), QColor(10, 20, 30, c.alpha));
        }
        // An identical source is built again, so a change to `source` inside PictureAndMask would
        // show as a mismatch.
        EXPECT_EQ(source, withMaskBelow(c.width, c.height, QColor(10, 20, 30), c.maskValue))
            << "the source is left as it was";
    }
}

TEST(PictureAndMaskTest, NoPictureGivesNoPicture)
{
    EXPECT_TRUE(KXGraphics::PictureAndMask(QImage()).isNull());
    // A 1-pixel-high picture halves to zero rows, which gives a null result like an empty picture
    // does.
    EXPECT_TRUE(KXGraphics::PictureAndMask(solid(32, 1, Qt::black)).isNull());
}

TEST(PictureAndMaskTest, ToolbarPicturesAreClearAroundTheirShapes)
{
    for (const char* name : {"newTimePic.png", "PrintIcon.png"}) {
        SCOPED_TRACE(name);
        // Each resource picture halves to a 32 x 32 icon whose corner is clear and whose middle is
        // opaque.
        const QImage source(QStringLiteral(HOURVANE_RESOURCES "/") + QLatin1String(name));
        ASSERT_FALSE(source.isNull());
        const QImage icon = KXGraphics::PictureAndMask(source);
        ASSERT_EQ(icon.size(), QSize(32, 32));
        EXPECT_EQ(qAlpha(icon.pixel(0, 31)), 0) << "bottom-left corner";
        EXPECT_EQ(qAlpha(icon.pixel(16, 20)), 255) << "the middle";
    }
}

TEST(PictureKitTest, MaskAndLookupTableRoundTrip)
{
    QImage picture = solid(3, 1, QColor(50, 60, 70));
    picture.setPixelColor(1, 0, QColor(50, 60, 70, 0));
    picture.setPixelColor(2, 0, QColor(50, 60, 70, 128));
    // Mask writes 255 minus alpha as grey: alpha 255 gives 0, alpha 0 gives 255 and alpha 128
    // gives 127.
    const QImage mask = PictureKit::Mask(picture);
    EXPECT_EQ(pixel(mask, 0, 0), grey(0));
    EXPECT_EQ(pixel(mask, 1, 0), grey(255));
    EXPECT_EQ(pixel(mask, 2, 0), grey(127));
    // Putting the mask back onto the picture gives the same image as PictureKit::Picture of it.
    EXPECT_EQ(PictureKit::WithMask(picture, mask), PictureKit::Picture(picture));

    PictureKit::LookupTable invert;
    for (int v = 0; v < 256; ++v) {
        invert[static_cast<std::size_t>(v)] = static_cast<uint8_t>(255 - v);
    }
    // Each colour channel goes through the table while alpha is left alone, so (50, 60, 70)
    // becomes (205, 195, 185).
    PictureKit::ApplyLookupTable(picture, invert);
    EXPECT_EQ(pixel(picture, 2, 0), QColor(205, 195, 185, 128)) << "transparency kept";
}

TEST(ToolbarItemLooksTest, PressedLookDarkensEveryColourButWhite)
{
    struct Case
    {
        QColor from, to;
    };
    // The pressed look keeps 60% of each channel, rounded down: 200 becomes 120, 254 becomes 152
    // and 1 becomes 0. Pure white alone is left as it is, and alpha is kept.
    const Case cases[] = {
        {QColor(100, 200, 50), QColor(60, 120, 30)},
        {QColor(255, 255, 254), QColor(153, 153, 152)},
        {QColor(1, 1, 1), QColor(0, 0, 0)},
        {QColor(255, 255, 255), QColor(255, 255, 255)},
        {QColor(100, 200, 50, 40), QColor(60, 120, 30, 40)},
    };
    KXToolbarItem item;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.red() << ", " << c.from.green() << ", "
                                          << c.from.blue() << ", " << c.from.alpha());
        const QImage pressed = item.DrawPressed(solid(32, 32, c.from));
        ASSERT_EQ(pressed.size(), QSize(32, 32));
        EXPECT_EQ(pixel(pressed, 0, 0), c.to);
        EXPECT_EQ(pixel(pressed, 31, 31), c.to);
    }
}

TEST(ToolbarItemLooksTest, DisabledLookRaisesTheMaskToAtLeast150)
{
    struct Case
    {
        int mask, disabled;
    };
    // A mask below 150 is raised to 150; 150 and above are unchanged.
    const Case cases[] = {{0, 150}, {149, 150}, {150, 150}, {200, 200}, {255, 255}};
    KXToolbarItem item;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // The alpha is 255 minus the wanted mask, so Mask(source) gives exactly `c.mask`.
        const QImage source = solid(32, 32, QColor(100, 200, 50, 255 - c.mask));
        const QImage disabled = item.DrawDisabled(source);
        EXPECT_EQ(pixel(PictureKit::Mask(disabled), 5, 5), grey(c.disabled));
        EXPECT_EQ(pixel(disabled, 5, 5).rgb(), QColor(100, 200, 50).rgb()) << "colours kept";
    }
}

TEST(ToolbarItemLooksTest, LooksAre32SquareFromTheIconsTopLeft)
{
    // The top-left 32 x 32 is green and the rest of the 48 x 48 is blue, so any blue in a look
    // would mean it reached past 32.
    QImage big = solid(48, 48, QColor(0, 0, 200));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            big.setPixelColor(x, y, QColor(0, 200, 0));
        }
    }
    const QImage small = solid(20, 20, QColor(0, 200, 0));
    KXToolbarItem item;
    for (const QImage& source : {big, small}) {
        SCOPED_TRACE(source.width());
        const QImage pressed = item.DrawPressed(source);
        const QImage disabled = item.DrawDisabled(source);
        for (const QImage& look : {pressed, disabled}) {
            ASSERT_EQ(look.size(), QSize(32, 32));
            // (19, 19) is inside both sources, so both looks show the same colour there as at the
            // origin.
            EXPECT_EQ(pixel(look, 0, 0).rgb(), pixel(look, 19, 19).rgb());
            EXPECT_NE(pixel(look, 0, 0).alpha(), 0);
        }
        // Only the top-left 32 x 32 pixels are taken; what lies beyond a small icon is clear.
        EXPECT_EQ(pixel(pressed, 31, 31).alpha(), source.width() >= 32 ? 255 : 0);
        // 120 is the green of 200 after the pressed look's 60%.
        EXPECT_EQ(pixel(pressed, 31, 31).green(), source.width() >= 32 ? 120 : 0);
    }
}

TEST(ToolbarItemLooksTest, LooksAreMadeOnceAndFollowANewIcon)
{
    KXToolbarItem item;
    item.Label = QStringLiteral("Go");
    const QImage a = solid(32, 32, QColor(100, 100, 100));
    const QImage b = solid(32, 32, QColor(200, 50, 50));
    // Only a drawing target; its pixels are never read.
    QImage canvas(100, 60, QImage::Format_ARGB32);
    QPainter g(&canvas);
    // Reads the cached pressed look, not the canvas.
    const auto pressedColour = [&item] { return pixel(item.Icon(KXToolbarItem::Pressed), 1, 1); };

    item.setIcon(a);
    // The third argument is the display mode.
    item.Draw(g, KXToolbarItem::Pressed, 2);
    item.Draw(g, KXToolbarItem::Disabled, 3);
    // The grey 100 of `a` pressed gives 60.
    EXPECT_EQ(pressedColour(), QColor(60, 60, 60));
    EXPECT_FALSE(item.Icon(KXToolbarItem::Disabled).isNull()) << "made in every mode";

    // A look is made once and kept: drawing again reuses it.
    const qint64 made = item.Icon(KXToolbarItem::Pressed).cacheKey();
    item.Draw(g, KXToolbarItem::Pressed, 2);
    // An unchanged cacheKey shows the same image was kept, not made again.
    EXPECT_EQ(item.Icon(KXToolbarItem::Pressed).cacheKey(), made);

    // A new icon drops the looks of the old one; the next drawing makes them afresh.
    item.setIcon(b);
    EXPECT_TRUE(item.Icon(KXToolbarItem::Pressed).isNull());
    EXPECT_TRUE(item.Icon(KXToolbarItem::Disabled).isNull());
    item.Draw(g, KXToolbarItem::Pressed, 2);
    // (200, 50, 50) at 60% gives (120, 30, 30).
    EXPECT_EQ(pressedColour(), QColor(120, 30, 30));

    // A null icon leaves no normal or pressed look at all.
    item.setIcon(QImage());
    EXPECT_TRUE(item.Icon(KXToolbarItem::Normal).isNull());
    EXPECT_TRUE(item.Icon(KXToolbarItem::Pressed).isNull());
}

TEST(ToolbarItemLooksTest, IconPlacesByDisplayMode)
{
    // A 32 x 32 green icon with a red top-left pixel, drawn at Left 40 on white.
    QImage icon = solid(32, 32, QColor(0, 200, 0));
    icon.setPixelColor(0, 0, Qt::red);
    KXToolbarItem item;
    item.setIcon(icon);
    item.Left = 40;
    struct Case
    {
        int64_t mode;
        QRect area; // where the icon lands
    };
    // Mode 2 draws the icon full size at (Left, 4). Mode 4 scales it to 16 x 16 at (Left + 8, 6).
    const Case cases[] = {
        {2, QRect(40, 4, 32, 32)},
        {4, QRect(48, 6, 16, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        QImage canvas(120, 60, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter g(&canvas);
        item.Draw(g, KXToolbarItem::Normal, c.mode);
        // Painting is ended before the canvas is read.
        g.end();
        // The inner points are 2 pixels in from the corner, away from the red top-left pixel and
        // from scaled edges. The white checks one pixel outside left, right and below show the
        // icon reaches no further.
        EXPECT_EQ(pixel(canvas, c.area.left() + 2, c.area.top() + 2).green(), 200);
        EXPECT_EQ(pixel(canvas, c.area.right() - 1, c.area.bottom() - 1).green(), 200);
        EXPECT_EQ(pixel(canvas, c.area.left() - 1, c.area.top() + 5), QColor(Qt::white));
        EXPECT_EQ(pixel(canvas, c.area.right() + 1, c.area.top() + 5), QColor(Qt::white));
        EXPECT_EQ(pixel(canvas, c.area.left() + 5, c.area.bottom() + 1), QColor(Qt::white));
    }
}
