#include "platform/widgets/Graphics.h"
#include "platform/widgets/Picture.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// The first and last rows of `image` that hold ink, or (-1, -1).
std::pair<int, int> inkRows(const QImage& image)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixel(x, y))) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

struct WrapCase
{
    const char* name;
    QString text;
    double wrapWidth;
    int lines;
};

// A text takes as many lines when it is measured as when it is drawn, and a width of 0 or
// less does not wrap.
TEST(GraphicsTest, StringHeightCountsTheLinesThatAreDrawn)
{
    const QString words = QStringLiteral("lorem ipsum dolor sit amet consectetur adipiscing");
    const WrapCase cases[] = {
        {"empty text", QString(), 200, 1},
        {"one line", QStringLiteral("lorem"), 200, 1},
        {"line feed", QStringLiteral("lorem\nipsum"), 200, 2},
        {"return", QStringLiteral("lorem\ripsum"), 200, 2},
        {"return and line feed", QStringLiteral("lorem\r\nipsum"), 200, 2},
        {"no wrapping at 0", words, 0, 1},
        {"no wrapping at a negative width", words, -50, 1},
        {"line ends without wrapping", QStringLiteral("a\nb\nc"), -1, 3},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture(400, 200);
        Graphics& g = picture.graphics();
        const double lineHeight = g.TextHeight();
        EXPECT_DOUBLE_EQ(g.StringHeight(c.text, c.wrapWidth), c.lines * lineHeight);
    }

    // A text wider than the wrapping width: its ink ends within its measured height.
    Picture picture(300, 300);
    Graphics& g = picture.graphics();
    const double height = g.StringHeight(words, 80);
    EXPECT_GE(height, 3 * g.TextHeight());
    g.DrawString(words, 0, g.TextAscent(), 80);
    const auto [first, last] = inkRows(picture.image());
    EXPECT_GE(first, 0);
    EXPECT_LT(last, height);
    EXPECT_GT(last, height - g.TextHeight());
}

// A word wider than the line is broken rather than drawn past the wrapping width.
TEST(GraphicsTest, WordsWiderThanTheLineBreakAnywhere)
{
    Picture picture(300, 400);
    Graphics& g = picture.graphics();
    const QString word(40, QLatin1Char('W'));
    EXPECT_GT(g.StringHeight(word, 50), 2 * g.TextHeight());
    g.DrawString(word, 0, g.TextAscent(), 50);
    for (int y = 0; y < picture.image().height(); ++y) {
        for (int x = 55; x < picture.image().width(); ++x) {
            ASSERT_FALSE(isInk(picture.image().pixel(x, y))) << x << "," << y;
        }
    }
}

// Sizes are points, on a picture as on a printer: a text measures the same on both, so what
// is laid out on a picture fits on the printed page.
TEST(GraphicsTest, PicturesAndPrintersMeasureInPoints)
{
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    const std::unique_ptr<Graphics> page = Graphics::OnPrinter(printer);
    ASSERT_TRUE(page);
    // The printable area of an A4 sheet, 595 × 842 points, less the printer's margins.
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    EXPECT_DOUBLE_EQ(page->Width(), area.width());
    EXPECT_DOUBLE_EQ(page->Height(), area.height());

    Picture picture(1, 1);
    Graphics& g = picture.graphics();
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog");
    for (int64_t size : {0, 9, 12, 36}) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(testing::Message() << "size " << size << " bold " << bold);
            for (Graphics* each : {&g, page.get()}) {
                each->setTextFont(QStringLiteral("System"));
                each->setTextSize(size);
                each->setBold(bold);
            }
            EXPECT_DOUBLE_EQ(g.TextHeight(), page->TextHeight());
            EXPECT_DOUBLE_EQ(g.TextAscent(), page->TextAscent());
            EXPECT_DOUBLE_EQ(g.StringHeight(text, 100), page->StringHeight(text, 100));
        }
    }
    g.setTextSize(36);
    const double size36 = g.TextHeight();
    g.setTextSize(72);
    // A 72-point font is about an inch high: 72 units and a little leading.
    EXPECT_NEAR(g.TextHeight(), 2 * size36, 2);
    EXPECT_GE(g.TextHeight(), 72);
    EXPECT_LE(g.TextHeight(), 72 * 1.4);
    EXPECT_TRUE(page->End());
    EXPECT_TRUE(QFile::exists(printer.outputFileName()));
}

TEST(GraphicsTest, FontsFollowTheirNames)
{
    Picture picture(1, 1);
    Graphics& g = picture.graphics();
    g.setTextFont(QStringLiteral("System"));
    const double system = g.TextHeight();
    g.setTextFont(QStringLiteral("SmallSystem"));
    EXPECT_LT(g.TextHeight(), system);
    g.setTextFont(QString());
    EXPECT_DOUBLE_EQ(g.TextHeight(), system);
}

// Fills, outlines and lines cover exactly their units, in the drawing colour.
TEST(GraphicsTest, ShapesCoverTheirUnits)
{
    Picture picture(40, 40);
    Graphics& g = picture.graphics();
    g.setForeColor(Qt::black);
    g.FillRect(2, 2, 3, 2);
    g.FillRect(10, 10, -5, 5);
    g.FillRect(10, 10, 5, 0);
    g.DrawRect(20, 20, 5, 4);
    g.DrawLine(2, 30, 12, 30);
    const QImage& image = picture.image();
    auto ink = [&](int x, int y) { return isInk(image.pixel(x, y)); };
    EXPECT_TRUE(ink(2, 2) && ink(4, 3));
    EXPECT_FALSE(ink(5, 2) || ink(2, 4));
    for (int x = 5; x < 16; ++x) {
        EXPECT_FALSE(ink(x, 10)) << "nothing filled at a width or height of 0 or less";
    }
    EXPECT_TRUE(ink(20, 20) && ink(24, 20) && ink(20, 23) && ink(24, 23));
    EXPECT_FALSE(ink(25, 20) || ink(20, 24) || ink(22, 21));
    EXPECT_TRUE(ink(2, 30) && ink(12, 30));
    EXPECT_FALSE(ink(13, 30) || ink(1, 30));
    // Far beyond the picture, nothing goes wrong.
    g.DrawRect(INT64_MAX - 2, INT64_MIN + 2, INT64_MAX, INT64_MAX);
    g.DrawLine(INT64_MIN, 0, INT64_MAX, 0);
}

TEST(GraphicsTest, PagesOnlyAdvanceOnDevicesThatHaveThem)
{
    Picture picture(10, 10);
    EXPECT_FALSE(picture.graphics().NextPage());

    QImage image(10, 10, QImage::Format_ARGB32);
    int pages = 0;
    Graphics g(image, 10, 10, [&pages] { return ++pages < 2; });
    EXPECT_TRUE(g.NextPage());
    EXPECT_FALSE(g.NextPage());
    EXPECT_TRUE(g.End());
    EXPECT_FALSE(g.NextPage()) << "no page after the end";
}

// A printer that cannot write its file gives no graphics context.
TEST(GraphicsTest, APrinterThatCannotStartGivesNoContext)
{
    QTemporaryDir dir;
    // A file where the output's folder should be stops even the super-user.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("file/out.pdf")));
    EXPECT_FALSE(Graphics::OnPrinter(printer));
}

} // namespace
