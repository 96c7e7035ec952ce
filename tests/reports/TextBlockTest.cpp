#include "PrintTestSupport.h"

#include "reports/layout/PrintLayoutTextBlock.h"

#include "platform/widgets/Picture.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace printtest;

const QColor kGrey(200, 200, 200);
const QColor kWhite(255, 255, 255);

// The line height and ascent of the report's font, as a page measures them.
struct Metrics
{
    double lineHeight;
    double ascent;
};

Metrics metricsOf(const QString& font, bool bold)
{
    Picture picture(1, 1);
    Graphics& g = picture.graphics();
    g.setTextFont(font);
    g.setBold(bold);
    return {g.TextHeight(), g.TextAscent()};
}

// The width of a text on one line, measured apart from the engine.
double advanceOf(const QString& text)
{
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(2835); // 72 dots per inch
    device.setDotsPerMeterY(2835);
    return QFontMetricsF(QGuiApplication::font(), &device).horizontalAdvance(text);
}

// A new block takes twice its line height as its left margin and wraps its text 10 narrower
// than the width it is given, less that margin.
TEST(TextBlockTest, MeasuringWrapsAtTheWidthLessTheMarginAndTen)
{
    const Metrics m = metricsOf(QStringLiteral("System"), false);
    const QString text = QStringLiteral("alpha beta gamma delta epsilon");
    const double advance = advanceOf(text);
    const int64_t margin = static_cast<int64_t>(2 * m.lineHeight);
    const int64_t oneLine = static_cast<int64_t>((m.lineHeight - m.ascent) + m.lineHeight);
    const int64_t twoLines = static_cast<int64_t>((m.lineHeight - m.ascent) + 2 * m.lineHeight);

    struct Case
    {
        const char* name;
        int64_t wrapWidth;
        int64_t height;
    };
    const Case cases[] = {
        {"room for the text", static_cast<int64_t>(std::ceil(advance)) + 1, oneLine},
        {"a little too narrow", static_cast<int64_t>(std::floor(advance)) - 1, twoLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PrintLayoutTextBlockPtr b = block(text);
        int64_t h = -1;
        b->measure(h, c.wrapWidth + margin + 10);
        EXPECT_EQ(b->LeftMargin, margin);
        EXPECT_EQ(h, c.height);
        int64_t again = -1;
        b->measure(again, c.wrapWidth + margin + 10);
        EXPECT_EQ(again, h) << "measuring again gives the same height";
    }
}

// LeftMargin and Alignment are settled by the first measure or Paint and kept; a block that
// follows another block's margin takes it again every time.
TEST(TextBlockTest, MeasureAndPaintSettleTheMarginOnce)
{
    const int64_t measured = static_cast<int64_t>(2 * metricsOf("System", false).lineHeight);
    Picture picture(600, 40);
    Graphics& g = picture.graphics();
    auto doMeasure = [](PrintLayoutTextBlock& b) {
        int64_t h = 0;
        b.measure(h, 540);
    };
    auto doPaint = [&g](PrintLayoutTextBlock& b) { b.Paint(g, 0, 10, 540); };

    struct Case
    {
        const char* name;
        std::function<void(PrintLayoutTextBlock&)> first;
        std::function<void(PrintLayoutTextBlock&)> second;
        int64_t afterFirst;
        int64_t afterSecond;
    };
    const Case cases[] = {
        {"measured, then painted", doMeasure, doPaint, measured, measured},
        {"painted before it was measured", doPaint, doMeasure, 18, 18},
        {"measured twice", doMeasure, doMeasure, measured, measured},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PrintLayoutTextBlockPtr b = block(QStringLiteral("Text"));
        b->Alignment = 0;
        c.first(*b);
        EXPECT_EQ(b->LeftMargin, c.afterFirst);
        EXPECT_EQ(b->Alignment, 1);
        c.second(*b);
        EXPECT_EQ(b->LeftMargin, c.afterSecond);
    }

    // Following another block's margin, at every call, even after its own was set.
    const PrintLayoutTextBlockPtr leader = block(QStringLiteral("Leader"));
    const PrintLayoutTextBlockPtr follower = block(QStringLiteral("Follower"));
    follower->LeftMargin = 99;
    follower->AlignMargin = leader;
    leader->LeftMargin = 40;
    doMeasure(*follower);
    EXPECT_EQ(follower->LeftMargin, 40);
    leader->LeftMargin = 55;
    doPaint(*follower);
    EXPECT_EQ(follower->LeftMargin, 55);
    // A leader not yet settled: the follower settles its own margin for this call.
    leader->LeftMargin = -1;
    doPaint(*follower);
    EXPECT_EQ(follower->LeftMargin, 18);
}

TEST(TextBlockTest, CopyStyleCopiesEverythingButTheText)
{
    const PrintLayoutTextBlockPtr leader = block(QStringLiteral("Leader"));
    PrintLayoutTextBlock source;
    source.AlignMargin = leader;
    source.Alignment = 3;
    source.Background = kGrey;
    source.Bold = true;
    source.identifier = QStringLiteral("title");
    source.LeftMargin = 12;
    source.Scale = 1.5;
    source.Tabs = QStringLiteral("0, 100");
    source.Text = QStringLiteral("source text");
    source.TextFont = QStringLiteral("SmallSystem");
    source.TextSize = 14;

    PrintLayoutTextBlock target;
    target.Text = QStringLiteral("target text");
    source.copyStyleTo(target);
    EXPECT_EQ(target.Text, QStringLiteral("target text"));
    EXPECT_EQ(target.AlignMargin, leader) << "both follow the same block";
    EXPECT_EQ(target.Alignment, 3);
    EXPECT_EQ(target.Background, kGrey);
    EXPECT_TRUE(target.Bold);
    EXPECT_EQ(target.identifier, QStringLiteral("title"));
    EXPECT_EQ(target.LeftMargin, 12);
    EXPECT_DOUBLE_EQ(target.Scale, 1.5);
    EXPECT_EQ(target.Tabs, QStringLiteral("0, 100"));
    EXPECT_EQ(target.TextFont, QStringLiteral("SmallSystem"));
    EXPECT_EQ(target.TextSize, 14);
}

// Where text and bands land: plain text on a band from the block's top, tab-stop fields each
// on a band from their stop that starts 3 above the block.
class TextBlockPaintTest : public ::testing::Test
{
protected:
    static constexpr int kX = 10;
    static constexpr int kY = 20;
    static constexpr int kWidth = 500;

    QImage paint(const QString& text, const QString& tabs, int64_t width = kWidth)
    {
        Picture picture(kX + kWidth + 20, 60);
        const PrintLayoutTextBlockPtr b = block(text, false, tabs, kGrey);
        b->Paint(picture.graphics(), kX, kY, width);
        return picture.image();
    }

    const int lineHeight = static_cast<int>(metricsOf("System", false).lineHeight);
};

TEST_F(TextBlockPaintTest, PlainTextPaintsOneBandFromTheTop)
{
    struct Case
    {
        const char* name;
        QString text;
        QString tabs;
    };
    const Case cases[] = {
        {"no tab stops", QStringLiteral("Plain"), QString()},
        {"tab stops but no TAB", QStringLiteral("Plain"), QStringLiteral("0, 200, 275")},
        {"TABs but no tab stops", QStringLiteral("From Date: \t1/2/24\tTo"), QString()},
        {"empty text", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = paint(c.text, c.tabs);
        // The band: from the block's top, one line plus 7 tall, across the whole width.
        const int bandBottom = kY + lineHeight + 6;
        EXPECT_TRUE(isAll(image, QRect(kX + kWidth - 40, kY, 40, lineHeight + 7), kGrey));
        EXPECT_TRUE(isAll(image, QRect(kX, bandBottom, kWidth, 1), kGrey));
        EXPECT_TRUE(isAll(image, QRect(kX, kY - 1, kWidth, 1), kWhite));
        EXPECT_TRUE(isAll(image, QRect(kX, bandBottom + 2, kWidth, 1), kWhite));
        EXPECT_TRUE(isAll(image, QRect(kX + kWidth, kY, 1, lineHeight), kWhite));
        // The text starts at the left edge, TABs and all on one line.
        if (!c.text.isEmpty()) {
            EXPECT_LE(firstInkColumn(image, QRect(0, kY, kX + kWidth, lineHeight + 7)), kX + 2);
            EXPECT_FALSE(hasInk(image, QRect(0, kY + lineHeight + 1, kX + kWidth, 10)));
        } else {
            EXPECT_FALSE(hasInk(image, image.rect()));
        }
    }
}

TEST_F(TextBlockPaintTest, FieldsArePaintedAtTheirTabStops)
{
    const QImage image = paint(QStringLiteral("Job\tDate\tBegin"), QStringLiteral("0, 200,  300"));
    const QRect line(0, kY, kX + kWidth, lineHeight);
    for (int stop : {0, 200, 300}) {
        const int ink = firstInkColumn(image, line.adjusted(kX + stop, 0, 0, 0));
        EXPECT_GE(ink, kX + stop);
        EXPECT_LE(ink, kX + stop + 3) << "stop " << stop;
    }
    // The bands start 3 above the block and end 4 below its line height.
    EXPECT_TRUE(isAll(image, QRect(kX + 150, kY - 3, 40, 1), kGrey));
    EXPECT_TRUE(isAll(image, QRect(kX + 150, kY + lineHeight + 3, 40, 1), kGrey));
    EXPECT_TRUE(isAll(image, QRect(kX + 150, kY + lineHeight + 5, 40, 1), kWhite));
}

TEST_F(TextBlockPaintTest, FieldsBeyondTheStopsOrTheirSpaceAreNotShown)
{
    const QString sixStops = QStringLiteral("0, 200, 275, 350, 425, 475");
    // A seventh field with six stops is never painted.
    EXPECT_EQ(paint(QStringLiteral("Job\tDate\tBegin\tEnd\tHrs\tPay\tNotes"), sixStops),
              paint(QStringLiteral("Job\tDate\tBegin\tEnd\tHrs\tPay"), sixStops));

    // A field reaching past the next stop is covered there by the next band.
    const QImage cut =
        paint(QString(60, QLatin1Char('W')) + QStringLiteral("\t"), QStringLiteral("0, 50"));
    const QRect line(0, kY - 3, kX + kWidth, lineHeight + 7);
    EXPECT_TRUE(hasInk(cut, line.adjusted(kX, 0, -(kWidth - 50), 0)));
    EXPECT_FALSE(hasInk(cut, line.adjusted(kX + 50, 0, 0, 0)));
    EXPECT_TRUE(isAll(cut, QRect(kX + 50, kY - 3, kWidth - 50, lineHeight + 7), kGrey));

    // Fewer fields than stops: the surplus stops still paint their bands.
    const QImage few = paint(QStringLiteral("A\tB"), QStringLiteral("0, 100, 200"));
    EXPECT_TRUE(isAll(few, QRect(kX + 200, kY - 3, kWidth - 200, lineHeight + 7), kGrey));
    EXPECT_FALSE(hasInk(few, QRect(kX + 200, kY - 3, kWidth - 200, lineHeight + 7)));
}

// Stops past the block's width, negative widths and absurd stops paint what they can and end.
TEST_F(TextBlockPaintTest, OutOfRangeStopsAndWidthsEnd)
{
    const QImage past = paint(QStringLiteral("A\tB"), QStringLiteral("0, 10000"));
    EXPECT_TRUE(isAll(past, QRect(kX + kWidth + 1, 0, 19, 60), kWhite));

    struct Case
    {
        const char* tabs;
        int64_t width;
    };
    const Case cases[] = {
        {"0, 100", -100},
        {"-50, 20", 300},
        {"1e300, -1e300, nan", 300},
        {"0, 100", INT64_MAX},
        {"0, 100", INT64_MIN},
        {",,,,", 0},
        {"9223372036854775807", 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabs);
        const QImage image = paint(QStringLiteral("A\tB\tC"), QString::fromLatin1(c.tabs), c.width);
        EXPECT_FALSE(image.isNull());
    }
    const PrintLayoutTextBlockPtr b = block(QStringLiteral("A long text that must wrap"));
    for (int64_t width : {INT64_MIN, int64_t(-1), int64_t(0), int64_t(1), INT64_MAX}) {
        int64_t h = 0;
        b->measure(h, width);
        EXPECT_GT(h, 0) << width;
    }
}

TEST_F(TextBlockPaintTest, PaintLeavesTheContextInTheBlocksFont)
{
    Picture picture(300, 40);
    Graphics& g = picture.graphics();
    const PrintLayoutTextBlockPtr b =
        block(QStringLiteral("Totals:\t\t8.00\t"), true, QStringLiteral("0, 100"), kGrey,
              QStringLiteral("SmallSystem"));
    b->Paint(g, 0, 10, 280);
    EXPECT_EQ(g.TextFont(), QStringLiteral("SmallSystem"));
    EXPECT_TRUE(g.Bold());
    EXPECT_EQ(g.ForeColor(), QColor(Qt::black));
    EXPECT_DOUBLE_EQ(g.TextHeight(), metricsOf(QStringLiteral("SmallSystem"), true).lineHeight);
}

} // namespace
