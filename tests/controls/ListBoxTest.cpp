/*
 * Tests NSListBox, a tree-widget list: its striping, how the selection colour follows the focus,
 * owner hooks that see presses and cell painting before the list does, column-width specs, decimal
 * alignment and its Open event. The fixture builds an active window holding a text field and a
 * two-column list with four items, then gives the list the focus. Tests press with `click`, grab
 * the viewport with `shot` and read colours with `at`. These come from ControlTest, as does
 * `showActive`. The colour helpers assume 20-pixel rows that start at the top of the viewport.
 */
#include "ControlTest.h"

#include "controls/NSListBox.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <algorithm>
#include <vector>

using namespace controltest;

namespace {

// Unselected rows alternate kWhite (even) and kOdd (odd). A selected row is kBlueSelection while
// the list has the focus and kGreySelection without it.
const QColor kWhite(255, 255, 255);
const QColor kOdd(237, 241, 255);
const QColor kBlueSelection(61, 127, 229);
const QColor kGreySelection(192, 192, 192);

// A list of two columns and four rows, 20 pixels high each, beside a text field in an active
// window; the list has the focus.
class ListBoxTest : public ::testing::Test
{
protected:
    ListBoxTest()
    {
        // The window is sized so that the 200-pixel list at y 10 and the field at y 225 both fit.
        window.resize(320, 260);
        field = new QLineEdit(&window);
        field->setGeometry(10, 225, 100, 24);
        list = new NSListBox(&window);
        list->setGeometry(10, 10, 300, 200);
        list->setColumnCount(2);
        list->setHeaderLabels({QStringLiteral("Job"), QStringLiteral("Date")});
        // rowColour computes y as 20 * row + 10, so this height must stay at 20.
        list->setDefaultRowHeight(20);
        for (const char* job : {"Garden", "Kitchen", "Roof", "Fence"}) {
            list->addTopLevelItem(
                new QTreeWidgetItem(QStringList({QLatin1String(job), QStringLiteral("3/4/24")})));
        }
        // Focus and selection colours depend on the window being active. EXPECT reports a failure
        // here but lets the test go on.
        EXPECT_TRUE(showActive(window));
        list->setFocus();
        // Delivers the focus-in before any test looks at HasFocus or selection colours.
        QApplication::processEvents();
    }

    // A point in row `row`, column 1, in the viewport's coordinates.
    QPoint inRow(int row) const
    {
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        // The x lands 30 pixels into column 1, clear of its left edge, at the row's vertical
        // centre. This matches the viewport position as long as nothing is scrolled sideways.
        return QPoint(list->header()->sectionPosition(1) + 30, r.center().y());
    }
    // The background of a row (20 pixels high) in a column, right of its text.
    QColor rowColour(int row, int column = 1)
    {
        const QImage image = shot(*list->viewport());
        // The x is 4 pixels inside column's right edge, right of any text, so the pixel shows the
        // background and not the ink.
        const int x = list->header()->sectionViewportPosition(column) +
                      list->header()->sectionSize(column) - 4;
        // Example: row 6 is read at y 130, below the four items but still inside the 200-pixel
        // list.
        return at(image, x, 20 * row + 10);
    }

    QWidget window;
    QLineEdit* field = nullptr;
    NSListBox* list = nullptr;
};

} // namespace

TEST_F(ListBoxTest, RowsAreStripedDownToTheBottom)
{
    // Rows 0 to 3 hold items; 4 to 8 are the empty area below them.
    const std::vector<QColor> expected = {kWhite, kOdd, kWhite, kOdd, kWhite, kOdd, kWhite};
    // The stripe goes on past the last item (row 3, kOdd) with the same period, so row 4 is white
    // again.
    for (int row = 0; row < static_cast<int>(expected.size()); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rowColour(row), expected[static_cast<std::size_t>(row)]);
    }
}

TEST_F(ListBoxTest, SelectedRowIsBlueWithTheFocusAndGreyWithout)
{
    // The spies start before the click. The list already has the focus, so that click raises no
    // GotFocus, and `got` ends at exactly 1.
    QSignalSpy got(list, &NSListBox::GotFocus);
    QSignalSpy lost(list, &NSListBox::LostFocus);
    click(list->viewport(), inRow(1));
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_TRUE(list->HasFocus());
    EXPECT_EQ(rowColour(1), kBlueSelection);

    // Moving the focus to the field keeps row 1 selected but repaints it grey. Row 2, unselected
    // and even, stays white.
    field->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(list->HasFocus());
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(rowColour(1), kGreySelection);
    EXPECT_EQ(rowColour(2), kWhite);

    // Giving the focus back raises GotFocus once and the selection turns blue again.
    list->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(got.count(), 1);
    EXPECT_EQ(rowColour(1), kBlueSelection);
}

TEST_F(ListBoxTest, ContextualClickGoesToTheOwnerFirst)
{
    // ContextualClick is asked first. True swallows the right press, so MouseDown is never called
    // and nothing is selected. False passes it on, so MouseDown runs and the list selects row 2.
    for (const bool consume : {true, false}) {
        SCOPED_TRACE(consume ? "consumed" : "not consumed");
        // Clearing each pass makes a ListIndex of -1 mean that this pass selected nothing.
        list->clearSelection();
        std::vector<QPoint> contextual;
        std::vector<QPoint> downs;
        list->ContextualClick = [&](int64_t x, int64_t y) {
            contextual.emplace_back(static_cast<int>(x), static_cast<int>(y));
            return consume;
        };
        list->MouseDown = [&](int64_t x, int64_t y) {
            downs.emplace_back(static_cast<int>(x), static_cast<int>(y));
            return false;
        };
        const QPoint p = inRow(2);
        click(list->viewport(), p, Qt::RightButton);
        // The viewport sits inside the list below the header, so the hook's point differs from the
        // viewport point `p`.
        const QPoint inList = list->viewport()->mapTo(list, p);
        ASSERT_EQ(contextual.size(), 1u);
        EXPECT_EQ(contextual[0], inList) << "in the list's own coordinates";
        EXPECT_EQ(downs.size(), consume ? 0u : 1u);
        EXPECT_EQ(list->ListIndex(), consume ? -1 : 2);
    }
}

TEST_F(ListBoxTest, MouseDownAnsweredTrueTakesThePress)
{
    // A left press goes only to MouseDown. True takes it: no selection and no itemClicked. False
    // lets the list select row 3 and emit itemClicked once.
    for (const bool take : {true, false}) {
        SCOPED_TRACE(take ? "taken" : "left to the list");
        list->clearSelection();
        int downs = 0;
        int contextual = 0;
        list->MouseDown = [&](int64_t, int64_t) {
            ++downs;
            return take;
        };
        list->ContextualClick = [&](int64_t, int64_t) {
            ++contextual;
            return true;
        };
        // The spy is made inside the loop, so each pass counts only its own click.
        QSignalSpy clicked(list, &QTreeWidget::itemClicked);
        click(list->viewport(), inRow(3));
        EXPECT_EQ(downs, 1);
        EXPECT_EQ(contextual, 0) << "a left click is no contextual click";
        EXPECT_EQ(list->ListIndex(), take ? -1 : 3);
        EXPECT_EQ(clicked.count(), take ? 0 : 1);
    }
}

TEST_F(ListBoxTest, PressesOnTheHeadingRowReachTheOwner)
{
    // Column 0 starts as the ascending sort column, so a heading press the list handles itself
    // flips it to descending.
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    QHeaderView* heading = list->header();
    const QPoint onJob(heading->sectionViewportPosition(0) + 20, heading->height() / 2);
    for (const bool take : {true, false}) {
        SCOPED_TRACE(take ? "taken" : "left to the list");
        std::vector<QPoint> downs;
        list->MouseDown = [&](int64_t x, int64_t y) {
            downs.emplace_back(static_cast<int>(x), static_cast<int>(y));
            return take;
        };
        const Qt::SortOrder before = heading->sortIndicatorOrder();
        click(heading->viewport(), onJob);
        ASSERT_EQ(downs.size(), 1u);
        // MouseDown receives heading presses mapped from the header's viewport into the list's own
        // coordinates.
        EXPECT_EQ(downs[0], heading->viewport()->mapTo(list, onJob));
        // The order stays the same exactly when the owner took the press.
        EXPECT_EQ(heading->sortIndicatorOrder() == before, take) << "a taken press sorts nothing";
    }
}

TEST_F(ListBoxTest, OwnerCanPaintACellsBackground)
{
    std::vector<std::pair<int64_t, int64_t>> asked;
    // The hook runs once per cell, including cells of empty rows below the items. True means it
    // painted the background; false leaves the default stripe.
    list->CellBackgroundPaint = [&](QPainter& g, int64_t row, int64_t column, QSize size) {
        asked.emplace_back(row, column);
        if (column != 1) {
            return false;
        }
        // The painter is set to the cell's own coordinates, so filling from (0, 0) over `size`
        // covers the cell that rowColour samples.
        g.fillRect(QRect(QPoint(0, 0), size), QColor(250, 200, 0));
        return true;
    };
    EXPECT_EQ(rowColour(1), QColor(250, 200, 0));
    EXPECT_EQ(rowColour(1, 0), kOdd) << "column 0 keeps its stripe";
    // Row 6, column 0 lies in the empty area below the four items.
    EXPECT_NE(std::find(asked.begin(), asked.end(), std::make_pair(int64_t{6}, int64_t{0})),
              asked.end())
        << "asked for the empty rows too";
}

TEST_F(ListBoxTest, ColumnWidthsShareWhatTheFixedColumnsLeave)
{
    list->setColumnCount(6);
    // "1*" gives column 0 whatever the five 75-pixel columns leave. For example, a viewport W wide
    // gives column 0 W - 375.
    list->setColumnWidths(QStringLiteral("1*,75,75,75,75,75"));
    // The widths are recomputed when the list is resized after the spec is set.
    list->resize(562, 200);
    QApplication::processEvents();
    EXPECT_EQ(list->header()->sectionSize(0), list->viewport()->width() - 5 * 75);
    for (int column = 1; column < 6; ++column) {
        EXPECT_EQ(list->header()->sectionSize(column), 75);
    }
}

TEST_F(ListBoxTest, DecimalColumnLinesUpTheDecimalPoints)
{
    const QStringList values = {"7.50", "117.50", "zero", "(2.25)"};
    for (int row = 0; row < 4; ++row) {
        list->topLevelItem(row)->setText(1, values[row]);
    }
    // With Decimal alignment the decimal point of column 1 sits at its right edge plus the offset,
    // here 40 pixels in; that is `anchor` below.
    list->setColumnAlignmentOffset(1, -40);
    list->setColumnAlignment(1, NSListBox::Alignment::Decimal);
    const QImage image = shot(*list->viewport());
    const int left = list->header()->sectionViewportPosition(1);
    const int anchor = left + list->header()->sectionSize(1) - 40;

    // The first and last columns of dark (text) pixels in a row of column 1.
    auto inked = [&](int row) {
        int first = -1, last = -1;
        for (int x = left; x < left + list->header()->sectionSize(1); ++x) {
            for (int y = 20 * row; y < 20 * row + 20; ++y) {
                // Text is dark. The white, stripe and selection backgrounds all have a grey of at
                // least 128.
                if (qGray(image.pixel(x, y)) < 128) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        return std::make_pair(first, last);
    };
    const QFontMetrics metrics(list->font());
    const auto seven = inked(0), big = inked(1), zero = inked(2), negative = inked(3);
    EXPECT_EQ(seven.second, big.second) << "the same decimals end at the same place";
    // "117.50" has more digits before the point, so with the same decimals it starts further left.
    EXPECT_LT(big.first, seven.first);
    // Two pixels of slack allow for glyph bearings and antialiasing.
    EXPECT_NEAR(seven.second, anchor + metrics.horizontalAdvance(".50"), 2);
    // "zero" has no point, so its end is put where the point would be.
    EXPECT_NEAR(zero.second, anchor, 2) << "a text without a point ends at the point";
    EXPECT_NEAR(negative.second, anchor + metrics.horizontalAdvance(".25)"), 2);
    // Alignment is kept per column, so setting column 1 leaves column 0 at Default.
    EXPECT_EQ(list->ColumnAlignment(0), NSListBox::Alignment::Default);
}

TEST(ListBoxOpenTest, OpensOnce)
{
    NSListBox list;
    QSignalSpy opened(&list, &NSListBox::Open);
    // The event is raised by the explicit open(). Showing the list afterwards must not raise it a
    // second time.
    list.open();
    list.show();
    EXPECT_EQ(opened.count(), 1);
}
