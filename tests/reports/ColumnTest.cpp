/*
 * Tests PrintLayoutColumn and PrintLayout. A column places header and item blocks from the top
 * while they fit and moves the rest to its overflow list or into a chained column. Scale and font
 * are passed down the chain, and columns, title boxes and note lines are painted. Text blocks come
 * from the printtest helpers block and heightOf, and ColumnLayoutTest gives back one block per
 * name, so lists can be compared by their first lines. The expected results show an 18-unit top
 * margin, a 7-unit gap between blocks and a text width equal to the column width less 18.
 */
#include "PrintTestSupport.h"

#include "reports/layout/PrintLayout.h"
#include "reports/layout/PrintLayoutColumn.h"

#include "platform/widgets/Picture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace printtest;

const QColor kGrey(200, 200, 200);

// The blocks by their first lines.
QStringList textsOf(const PrintLayoutTextBlockList& blocks)
{
    QStringList texts;
    for (const PrintLayoutTextBlockPtr& b : blocks) {
        texts << b->Text.section(QLatin1Char('\n'), 0, 0);
    }
    return texts;
}

// A comma-joined string lets gtest show the whole list when a case fails.
std::string joined(const QStringList& texts)
{
    return texts.join(QLatin1Char(',')).toStdString();
}

// Blocks by name: "A" to "F" one line each, "Tall" four lines; headers "H1", "H2" one line,
// "HTall" four lines.
class ColumnLayoutTest : public ::testing::Test
{
protected:
    static constexpr int64_t kWidth = 500;

    // The same name gives the same pointer while the map holds it; names ending in "Tall" get
    // three extra lines, making four.
    PrintLayoutTextBlockPtr named(const QString& name)
    {
        auto found = blocks.find(name);
        if (found != blocks.end()) {
            return found->second;
        }
        const bool tall = name.endsWith(QLatin1String("Tall"));
        PrintLayoutTextBlockPtr b = block(tall ? name + QStringLiteral("\n2\n3\n4") : name);
        blocks[name] = b;
        return b;
    }

    PrintLayoutTextBlockList list(const QStringList& names)
    {
        PrintLayoutTextBlockList result;
        for (const QString& name : names) {
            result.push_back(named(name));
        }
        return result;
    }

    std::map<QString, PrintLayoutTextBlockPtr> blocks;
    // The heights of a one-line and a four-line block in a column 500 wide.
    const int64_t h = heightOf(*block(QStringLiteral("A")), kWidth - 18);
    const int64_t tall = heightOf(*block(QStringLiteral("T\n2\n3\n4")), kWidth - 18);
};

TEST_F(ColumnLayoutTest, PlacesBlocksFromTheTopWhileTheyFit)
{
    // The misfit cases rely on a four-line block being taller than three one-line ones.
    ASSERT_GT(tall, 3 * h);
    const int64_t top = 18;
    // Each block after the first starts h + 7 below the top of the one before. With A at 18, B
    // ends at 18 + step + h, so that height fits exactly and one less does not.
    const int64_t step = h + 7;
    struct Case
    {
        const char* name;
        QStringList header;
        QStringList items;
        int64_t height;
        QStringList placed;
        QStringList overflow;
    };
    // The cases show these rules. A block fits when its bottom is at most Height, and after the
    // first item that misfits every later item overflows. A header that misfits is left off along
    // with the headers after it. The first item is placed even when nothing fits and is cut at the
    // bottom, but a header is not: at height 0 or -100 only A is placed.
    const Case cases[] = {
        {"a block whose bottom is the height fits", {}, {"A", "B"}, top + step + h, {"A", "B"}, {}},
        {"one unit more goes to the next page", {}, {"A", "B"}, top + step + h - 1, {"A"}, {"B"}},
        {"after a misfit every later block goes too",
         {},
         {"A", "Tall", "B"},
         top + 2 * step + h,
         {"A"},
         {"Tall", "B"}},
        {"header blocks come first and take their room",
         {"H1", "H2"},
         {"A", "B"},
         top + 3 * step + h - 1,
         {"H1", "H2", "A"},
         {"B"}},
        {"a block taller than the empty page is placed, cut at the bottom",
         {},
         {"Tall", "A"},
         top + h,
         {"Tall"},
         {"A"}},
        {"the same below the header blocks",
         {"H1"},
         {"Tall", "A"},
         top + step + h,
         {"H1", "Tall"},
         {"A"}},
        {"header blocks that do not fit are left off, not carried",
         {"H1", "HTall", "H2"},
         {"A", "B"},
         top + step + h,
         {"H1", "A"},
         {"B"}},
        {"a page of no height", {"H1"}, {"A", "B"}, 0, {"A"}, {"B"}},
        {"a page of negative height", {}, {"A", "B"}, -100, {"A"}, {"B"}},
        {"no items", {"H1"}, {}, 1000, {"H1"}, {}},
        {"no items and no room", {"H1"}, {}, 0, {}, {}},
        {"everything fits", {"H1"}, {"A", "B", "C"}, 1000, {"H1", "A", "B", "C"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture, so the map is cleared to give each case fresh blocks.
        blocks.clear();
        PrintLayoutColumn column;
        column.Width = kWidth;
        column.Height = c.height;
        column.Header = list(c.header);
        column.appendItems(list(c.items));
        EXPECT_EQ(joined(textsOf(column.TextBlock)), joined(c.placed));
        EXPECT_EQ(joined(textsOf(column.BlockOverflow)), joined(c.overflow));
        // Clipping is set exactly when something went to overflow.
        EXPECT_EQ(column.Clipping, !c.overflow.isEmpty());
    }
}

// The blocks that do not fit go to the following column; the last one keeps what is left.
TEST_F(ColumnLayoutTest, ChainedColumnsTakeTheOverflow)
{
    PrintLayout page;
    for (int i = 0; i < 3; ++i) {
        page.Column.push_back(std::make_shared<PrintLayoutColumn>());
        page.Column.back()->Width = kWidth;
        // Room for two one-line blocks, 18 + (h + 7) + h; taking 7 off drops the gap after the
        // second block.
        page.Column.back()->Height = 18 + 2 * (h + 7) - 7;
    }
    // Column 0 overflows into column 1, and column 1 into column 2. Column 2 has no next column,
    // so it keeps F in its own BlockOverflow and is the only one that clips.
    page.Column[0]->overflow = page.Column[1];
    page.Column[1]->overflow = page.Column[2];
    page.Column[0]->Header = list({"H1"});
    page.Column[0]->appendItems(list({"A", "B", "C", "D", "E", "F"}));

    EXPECT_EQ(textsOf(page.Column[0]->TextBlock), QStringList({"H1", "A"}));
    // The header is placed in column 0 only; the chained columns start with items.
    EXPECT_EQ(textsOf(page.Column[1]->TextBlock), QStringList({"B", "C"}));
    EXPECT_EQ(textsOf(page.Column[2]->TextBlock), QStringList({"D", "E"}));
    EXPECT_EQ(textsOf(page.Column[2]->BlockOverflow), QStringList({"F"}));
    EXPECT_FALSE(page.Column[0]->Clipping);
    EXPECT_FALSE(page.Column[1]->Clipping);
    EXPECT_TRUE(page.isClipping());
    // The very column object is returned, not a copy.
    EXPECT_EQ(page.getClippingColumn(), page.Column[2]);

    // Scale and font go down the chain to every placed block; removing empties the chain.
    page.Column[0]->setScale(2.0);
    page.Column[0]->setTextFont(QStringLiteral("SmallSystem"));
    for (const PrintLayoutColumnPtr& column : page.Column) {
        EXPECT_DOUBLE_EQ(column->Scale, 2.0);
        for (const PrintLayoutTextBlockPtr& b : column->TextBlock) {
            EXPECT_DOUBLE_EQ(b->Scale, 2.0);
            EXPECT_EQ(b->TextFont, QStringLiteral("SmallSystem"));
        }
    }
    EXPECT_EQ(named("F")->TextFont, QStringLiteral("System")) << "an overflow block is not placed";
    // Clears placed blocks and Clipping all down the chain, but the Header list and the last
    // column's BlockOverflow stay as they were.
    page.Column[0]->removeAllObjects();
    for (const PrintLayoutColumnPtr& column : page.Column) {
        EXPECT_TRUE(column->TextBlock.empty());
        EXPECT_FALSE(column->Clipping);
    }
    EXPECT_EQ(page.Column[0]->Header.size(), 1u);
    EXPECT_EQ(textsOf(page.Column[2]->BlockOverflow), QStringList({"F"}));
}

// A column handed its own overflow lays it out as the next page would.
TEST_F(ColumnLayoutTest, AColumnCanTakeItsOwnListsBack)
{
    PrintLayoutColumn column;
    column.Width = kWidth;
    column.Height = 18 + 2 * (h + 7) - 7;
    // Only A and B fit in two lines, so C to E overflow.
    column.appendItems(list({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(textsOf(column.BlockOverflow), QStringList({"C", "D", "E"}));
    // removeAllObjects leaves BlockOverflow alone, so it can be handed back in.
    column.removeAllObjects();
    column.appendItems(column.BlockOverflow);
    EXPECT_EQ(textsOf(column.TextBlock), QStringList({"C", "D"}));
    EXPECT_EQ(textsOf(column.BlockOverflow), QStringList({"E"}));
    column.removeAllObjects();
    column.appendItems(column.BlockOverflow);
    // New items are added after the blocks already placed; two copies of E fit in two lines, so
    // nothing clips.
    column.appendItems(column.TextBlock);
    EXPECT_EQ(textsOf(column.TextBlock), QStringList({"E", "E"})) << "placed again, after itself";
    EXPECT_FALSE(column.Clipping);
}

TEST(PrintLayoutTest, ClippingColumnIsTheFirstFromTheLeft)
{
    struct Case
    {
        std::vector<bool> clipping;
        int expected; // -1: none
    };
    // An empty page or one whose columns all have Clipping false has no clipping column; otherwise
    // the leftmost clipping column is returned.
    const Case cases[] = {
        {{}, -1}, {{false}, -1}, {{false, false}, -1}, {{true}, 0}, {{false, true, true}, 1}};
    for (const Case& c : cases) {
        PrintLayout page;
        for (bool clips : c.clipping) {
            page.Column.push_back(std::make_shared<PrintLayoutColumn>());
            page.Column.back()->Clipping = clips;
        }
        EXPECT_EQ(page.isClipping(), c.expected >= 0);
        EXPECT_EQ(page.getClippingColumn(), c.expected >= 0 ? page.Column[c.expected] : nullptr);
    }
}

// Columns share the page's width and are painted side by side, 18 in from the top and left.
TEST(PrintLayoutTest, ColumnsShareThePageWidth)
{
    Picture picture(600, 200);
    Graphics& g = picture.graphics();
    PrintLayout page;
    for (int i = 0; i < 2; ++i) {
        page.Column.push_back(std::make_shared<PrintLayoutColumn>());
    }
    page.setScale(1.0);
    page.setNotesFiller(true);
    // The page's 600 width is split evenly, and each column gets the page height, scale and
    // notes-filler setting.
    page.setupColumnsForDraw(g);
    for (const PrintLayoutColumnPtr& column : page.Column) {
        EXPECT_EQ(column->Width, 300);
        EXPECT_EQ(column->Height, 200);
        EXPECT_TRUE(column->NotesFiller);
        EXPECT_DOUBLE_EQ(column->Scale, 1.0);
        // Turning note lines off keeps ruled lines out of the band checks.
        column->NotesFiller = false;
        // One empty block per column, made with grey, which shows as a grey band.
        column->appendItems({block(QString(), false, QString(), kGrey)});
    }
    page.Draw(g);
    const QImage& image = picture.image();
    // Each band runs over its column's width less 18, from x 18 and from x 318.
    for (int left : {18, 318}) {
        // 282 is 300 less 18; the five rows below the top margin are checked, along with the white
        // column just left of each band.
        EXPECT_TRUE(isAll(image, QRect(left, 18, 282, 5), kGrey)) << left;
        EXPECT_TRUE(isAll(image, QRect(left - 1, 18, 1, 5), QColor(Qt::white))) << left;
    }
    // Row 17, just above the margin, stays unpainted across the whole page.
    EXPECT_TRUE(isAll(image, QRect(0, 17, 600, 1), QColor(Qt::white)));

    // A page without columns lays out and paints nothing.
    PrintLayout empty;
    // With no columns, setup and Draw do nothing and no column clips.
    empty.setupColumnsForDraw(g);
    empty.Draw(g);
    EXPECT_FALSE(empty.isClipping());
}

// A block tagged "title" gets a square box at its left edge, whose side the first such block
// of the painting sets.
TEST(ColumnPaintTest, TitleBlocksGetABox)
{
    Picture picture(300, 200);
    Graphics& g = picture.graphics();
    PrintLayoutColumn column;
    column.Width = 300;
    column.Height = 200;
    // The third block's TextSize of 30 must not change the box side, since the first titled block
    // sets it.
    auto titled = [](const QString& tag, int64_t size) {
        PrintLayoutTextBlockPtr b = block(QString());
        b->identifier = tag;
        b->TextSize = size;
        return b;
    };
    // "title" and "Title" both get a box, so the tag is matched without regard to case.
    column.TextBlock = {titled(QStringLiteral("title"), 0), titled(QString(), 0),
                        titled(QStringLiteral("Title"), 30)};
    column.Paint(g, 10, 20);

    Picture probe(1, 1);
    probe.graphics().setTextFont(QStringLiteral("System"));
    // The box side is the System font's height less its ascent, plus its height again, measured on
    // a 1 by 1 picture.
    const int side =
        static_cast<int>((probe.graphics().TextHeight() - probe.graphics().TextAscent()) +
                         probe.graphics().TextHeight());
    // Painting starts at y 20, and each next block starts h + 7 lower, where h is measured at the
    // text width of 282.
    const int64_t h1 = heightOf(*column.TextBlock[0], 282);
    const int64_t h2 = heightOf(*column.TextBlock[1], 282);
    const int y1 = 20;
    const int y2 = y1 + static_cast<int>(h1) + 7;
    const int y3 = y2 + static_cast<int>(h2) + 7;
    const QImage& image = picture.image();
    for (int top : {y1, y3}) {
        SCOPED_TRACE(top);
        // Ink at the box's top-left and bottom-right corners, none to its right and none inside
        // it, so the box is an outline of the given side.
        EXPECT_TRUE(hasInk(image, QRect(10, top + 1, 1, 1)));
        EXPECT_TRUE(hasInk(image, QRect(10 + side - 1, top + side, 1, 1)));
        EXPECT_FALSE(hasInk(image, QRect(10 + side, top + 1, 5, side)));
        EXPECT_FALSE(hasInk(image, QRect(11, top + 2, side - 2, side - 2)));
    }
    // The area between the second block's top and the third block's top must hold no ink.
    EXPECT_FALSE(hasInk(image, QRect(0, y2 + 1, 300, y3 - y2 - 1)))
        << "an untagged block gets no box";
}

// Note lines below the last block, every 26 units, 25 short of the column's right edge.
TEST(ColumnPaintTest, NoteLinesRuleTheRestOfTheColumn)
{
    Picture picture(400, 760);
    Graphics& g = picture.graphics();
    PrintLayoutColumn column;
    column.Width = 300;
    column.Height = 700;
    column.NotesFiller = true;
    // With no blocks, the lines start 25 below the painted top at 600 and repeat every 26 units;
    // only those within the column's 700 are checked.
    column.Paint(g, 10, 600);
    const QImage& image = picture.image();
    for (int y : {625, 651, 677, 703}) {
        EXPECT_TRUE(isAll(image, QRect(10, y, 276, 1), QColor(Qt::black))) << y;
        EXPECT_FALSE(hasInk(image, QRect(286, y, 100, 1))) << y;
        EXPECT_FALSE(hasInk(image, QRect(0, y + 1, 400, 24))) << y;
    }
    // Nothing is drawn above the first line.
    EXPECT_FALSE(hasInk(image, QRect(0, 0, 400, 625)));

    // A column far taller than its page rules only the page, and ends.
    Picture small(100, 100);
    PrintLayoutColumn endless;
    endless.Width = 100;
    // Painting on a 100-high picture must stop at the picture's bottom; the first line sits at y
    // 25 and is 75 long, 100 less 25.
    endless.Height = INT64_MAX;
    endless.NotesFiller = true;
    endless.Paint(small.graphics(), 0, 0);
    EXPECT_TRUE(hasInk(small.image(), QRect(0, 25, 75, 1)));
}

} // namespace
