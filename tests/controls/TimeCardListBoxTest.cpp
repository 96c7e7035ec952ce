/*
 * Tests HVNTimeCardListBox, a list of time entries built on NSListBox. It covers its six columns
 * and their widths, the row texts (job label, short date, times, hours and pay), the rule that
 * texts are frozen at fill time, and sorting by start time then identifier from any heading. It
 * also covers selection by identifier, empty and nil fills, and whether negative pay fits its
 * column. The DataFileTest fixture opens a document with two stored jobs and stores entries
 * through `entry`. `fill` hands them to the list through KeepAllList, and tests read item texts
 * and RowEntry back.
 */
#include "ControlTest.h"

#include "controls/HVNTimeCardListBox.h"
#include "support/DataFileTest.h"
#include "support/KeepAllList.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QStyle>
#include <algorithm>
#include <vector>

using namespace controltest;

namespace {

// No job of this identifier is stored by the fixture, so rows bound to it show "<Unknown>".
constexpr int64_t kMissingJob = 4711;

// A data file with the jobs "Garden" and "Kitchen" (disabled), and an active window holding a
// time-entry list 562 pixels wide beside a text field.
class TimeCardListBoxTest : public DataFileTest
{
protected:
    void SetUp() override
    {
        // Done in SetUp rather than a constructor so the ASSERT below can end the test.
        doc = open();
        garden = storedJob(*doc, "Garden");
        // The third argument stores Kitchen as a disabled job.
        kitchen = storedJob(*doc, "Kitchen", true);

        window.resize(600, 400);
        field = new QLineEdit(&window);
        field->setGeometry(10, 370, 100, 24);
        list = new HVNTimeCardListBox(&window);
        // At 562 pixels wide the five 75-pixel columns leave column 0 the rest.
        list->setGeometry(-1, 10, 562, 324);
        // Focus and painting checks depend on an active window, so the test stops if there is
        // none.
        ASSERT_TRUE(showActive(window));
        list->setFocus();
        QApplication::processEvents();
    }

    HVNTimeCardPtr entry(int64_t job, const Date& start, const Date& end, double rate = 0,
                         double bonus = 0)
    {
        // Rate and bonus default to 0, so pay is $0.00 unless a test gives them.
        return storedEntry(*doc, job, start, end, rate, bonus);
    }
    // A one-hour entry of Garden starting at the given moment.
    HVNTimeCardPtr startingAt(const Date& start)
    {
        Date end = start;
        end.setHour(start.Hour() + 1);
        return entry(garden->ID(), start, end);
    }

    void fill(const std::vector<HVNTimeCardPtr>& entries)
    {
        // KeepAllList::of wraps the vector into the list type that initWithTimeList takes.
        list->initWithTimeList(KeepAllList::of(entries));
    }

    QStringList texts(int row) const
    {
        QStringList result;
        for (int column = 0; column < list->columnCount(); ++column) {
            // Texts are written when first read, so this read is what produces them.
            result << list->topLevelItem(row)->text(column);
        }
        return result;
    }
    // The identifiers of the rows' entries, top to bottom.
    std::vector<int64_t> order() const
    {
        std::vector<int64_t> ids;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            // RowEntry maps a row back to its entry, so the result follows the current sort.
            ids.push_back(list->RowEntry(row)->ID());
        }
        return ids;
    }
    static std::vector<int64_t> ids(const std::vector<HVNTimeCardPtr>& entries)
    {
        std::vector<int64_t> result;
        for (const HVNTimeCardPtr& e : entries) {
            result.push_back(e->ID());
        }
        return result;
    }

    void clickHeading(int column)
    {
        QHeaderView* header = list->header();
        // Ten pixels in puts the press inside the heading, clear of the section boundary.
        const QPoint p(header->sectionViewportPosition(column) + 10, header->height() / 2);
        click(header->viewport(), p);
        // Lets the sort finish before the rows are read.
        QApplication::processEvents();
    }
    void clickRow(int row)
    {
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        click(list->viewport(), r.center());
    }

    HVNDocumentPtr doc;
    HVNJobPtr garden, kitchen;
    QWidget window;
    QLineEdit* field = nullptr;
    HVNTimeCardListBox* list = nullptr;
};

} // namespace

TEST_F(TimeCardListBoxTest, HasSixFixedColumns)
{
    const QStringList headings = {"Job", "Date", "Begin", "End", "Hours", "Pay"};
    ASSERT_EQ(list->columnCount(), 6);
    for (int column = 0; column < 6; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(list->headerItem()->text(column), headings[column]);
        // For example, a viewport W wide gives column 0 W - 375 and every other column 75.
        const int expected = column == 0 ? list->viewport()->width() - 5 * 75 : 75;
        EXPECT_EQ(list->header()->sectionSize(column), expected);
    }
    EXPECT_EQ(list->DefaultRowHeight(), 20);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    // Column 0 cannot be resized by the user.
    EXPECT_EQ(list->header()->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST_F(TimeCardListBoxTest, RowShowsJobDatesTimesHoursAndPay)
{
    // 8:00 to 12:30 is 4.5 hours; at 15 an hour that is $67.50.
    const auto e = entry(garden->ID(), Date(2024, 5, 13, 8, 0), Date(2024, 5, 13, 12, 30), 15);
    fill({e});
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(texts(0),
              QStringList({"Garden", "5/13/24", "8:00 AM", "12:30 PM", "4.50", "$67.50"}));
    // The row holds the same pointer it was filled with.
    EXPECT_EQ(list->RowEntry(0), e) << "the row keeps the entry itself";
}

TEST_F(TimeCardListBoxTest, DateFitsItsColumnInEveryLocale)
{
    // Locales whose short date has a four-digit year show it with two digits in the list, in
    // their own order and separators. The date fits the column in the list's font, and in the
    // 11-point font of many desktops.
    const struct
    {
        const char* locale;
        const char* date;
    } cases[] = {
        {"en_US", "12/31/26"}, {"en_GB", "31/12/26"}, {"de_DE", "31.12.26"},
        {"fr_FR", "31/12/26"}, {"ja_JP", "26/12/31"}, {"zh_CN", "26/12/31"},
    };
    // The default locale is restored after the loop. EXPECT failures do not stop the loop, so the
    // restore is always reached.
    const QLocale saved;
    const auto e = entry(garden->ID(), Date(2026, 12, 31, 8, 0), Date(2026, 12, 31, 9, 0));
    // The room left for text is the column width less this margin on each side.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int room = list->header()->sectionSize(1) - 2 * margin;
    QFont large = list->font();
    large.setPointSize(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // The locale is read at fill time, so it is set before each fill.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        fill({e});
        const QString date = list->topLevelItem(0)->text(1);
        EXPECT_EQ(date, QString::fromUtf8(c.date));
        for (const QFont& font : {list->font(), large}) {
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(date), room) << font.pointSize();
        }
    }
    QLocale::setDefault(saved);
}

TEST_F(TimeCardListBoxTest, RowShowsItsEntryAsItWasAtTheFill)
{
    // The texts are written when first read, but from what the entry and its job were when the
    // list was filled; a new fill shows the changes.
    const auto e = entry(garden->ID(), Date(2024, 5, 13, 8, 0), Date(2024, 5, 13, 12, 30), 15);
    fill({e});
    // These changes come after the fill, so the row still shows the values it was filled with.
    e->StartTime = Date(2024, 6, 1, 9, 0);
    e->EndTime = Date(2024, 6, 1, 10, 0);
    e->Rate = 20;
    garden->Label = QStringLiteral("Yard");
    EXPECT_EQ(texts(0),
              QStringList({"Garden", "5/13/24", "8:00 AM", "12:30 PM", "4.50", "$67.50"}));
    fill({e});
    EXPECT_EQ(texts(0), QStringList({"Yard", "6/1/24", "9:00 AM", "10:00 AM", "1.00", "$20.00"}));
}

TEST_F(TimeCardListBoxTest, JobColumnShowsUnknownForAMissingJob)
{
    // An entry bound to no document comes first: the labels come from the job list of the first
    // entry that has a document, and the row without one still shows.
    auto loose = HVNBlock::Make<HVNTimeCard>();
    loose->Job = kMissingJob;
    loose->StartTime = Date(2024, 5, 1, 8, 0);
    loose->EndTime = Date(2024, 5, 1, 9, 0);
    const auto missing = entry(kMissingJob, Date(2024, 5, 2, 8, 0), Date(2024, 5, 2, 9, 0));
    const auto disabled = entry(kitchen->ID(), Date(2024, 5, 3, 8, 0), Date(2024, 5, 3, 9, 0));
    const auto known = entry(garden->ID(), Date(2024, 5, 4, 8, 0), Date(2024, 5, 4, 9, 0));
    // Sorting by start time puts `loose`, on 1 May, in the first row.
    fill({loose, missing, disabled, known});
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(texts(0)[0], "<Unknown>");
    EXPECT_EQ(texts(1)[0], "<Unknown>");
    EXPECT_EQ(texts(1)[1], "5/2/24") << "the row is shown all the same";
    EXPECT_EQ(texts(2)[0], "Kitchen") << "a disabled job still has its label";
    EXPECT_EQ(texts(3)[0], "Garden");
}

TEST_F(TimeCardListBoxTest, RowsSharingDaysAndTimesShowTheirOwnTexts)
{
    // Rows of one day, rows that meet at a time, and a day either side of the first moment that
    // dates count from (1 January 1904), made in an order that meets each day twice.
    const auto morning = entry(garden->ID(), Date(1904, 1, 1, 10, 0), Date(1904, 1, 1, 12, 30), 15);
    const auto lastEvening =
        entry(kMissingJob, Date(1903, 12, 31, 23, 59, 30), Date(1904, 1, 1, 0, 30), 10);
    const auto noon = entry(garden->ID(), Date(1904, 1, 1, 12, 30), Date(1904, 1, 1, 13, 0), 15);
    const auto next = entry(kMissingJob, Date(1904, 1, 2, 9, 0), Date(1904, 1, 2, 11, 30), 10);
    fill({morning, lastEvening, noon, next});
    // 23:59:30 to 0:30 is 30.5 minutes, about 0.508 hours: "0.51", and at 10 an hour $5.08. The
    // start is shown without seconds. The other rows are 2.5 x 15, 0.5 x 15 and 2.5 x 10.
    const QStringList expected[] = {
        {"<Unknown>", "12/31/03", "11:59 PM", "12:30 AM", "0.51", "$5.08"},
        {"Garden", "1/1/04", "10:00 AM", "12:30 PM", "2.50", "$37.50"},
        {"Garden", "1/1/04", "12:30 PM", "1:00 PM", "0.50", "$7.50"},
        {"<Unknown>", "1/2/04", "9:00 AM", "11:30 AM", "2.50", "$25.00"},
    };
    ASSERT_EQ(list->topLevelItemCount(), 4);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(texts(row), expected[row]);
    }
}

TEST_F(TimeCardListBoxTest, HoursAndPayMasks)
{
    const Date start(2024, 6, 3, 9, 0);
    const struct
    {
        double hours;
        double rate;
        double bonus;
        const char* hoursText;
        const char* payText;
    } cases[] = {
        {7.5, 0, 0, "7.50", "$0.00"},       {-2.25, 0, 0, "(2.25)", "$0.00"},
        {0, 0, 12.5, "zero", "$12.50"},     {0, 0, -3, "zero", "($3.00)"},
        {-2.25, 2, 0, "(2.25)", "($4.50)"}, {1, 1234.5, 0, "1.00", "$1234.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hoursText + std::string(" ") + c.payText);
        Date end = start;
        // A negative `hours` puts the end before the start: -2.25 gives an end 8100 seconds
        // earlier.
        end.setTotalSeconds(start.TotalSeconds() + c.hours * 3600);
        fill({entry(garden->ID(), start, end, c.rate, c.bonus)});
        EXPECT_EQ(texts(0)[4], c.hoursText);
        EXPECT_EQ(texts(0)[5], c.payText);
    }
}

TEST_F(TimeCardListBoxTest, RowsSortByStartTimeThenIdentifierEitherWay)
{
    // Three entries start at 9:00; the list is handed them out of identifier order.
    const auto early = startingAt(Date(2024, 5, 13, 7, 0));
    const auto nine1 = startingAt(Date(2024, 5, 13, 9, 0));
    const auto nine2 = startingAt(Date(2024, 5, 13, 9, 0));
    const auto nine3 = startingAt(Date(2024, 5, 13, 9, 0));
    const auto late = startingAt(Date(2024, 5, 14, 6, 0));
    const std::vector<HVNTimeCardPtr> given = {nine3, late, nine1, early, nine2};
    // The three 9:00 entries tie, and the expected order puts them in the order they were made
    // here, whatever order the list was handed them in.
    const std::vector<int64_t> ascending = ids({early, nine1, nine2, nine3, late});
    std::vector<int64_t> descending = ascending;
    std::reverse(descending.begin(), descending.end());

    fill(given);
    EXPECT_EQ(order(), ascending);
    // Column 0 is already the sort column after a fill, so one click reverses it.
    clickHeading(0);
    EXPECT_EQ(order(), descending) << "a second click on the sorted heading turns the order";
    fill(given);
    EXPECT_EQ(order(), descending) << "a new fill keeps the order the user chose";
    clickHeading(0);
    EXPECT_EQ(order(), ascending);
}

TEST_F(TimeCardListBoxTest, EveryHeadingSortsByStartTime)
{
    // Later entries earn less, so sorting by pay or by job would give another order.
    const auto a = entry(garden->ID(), Date(2024, 5, 13, 8, 0), Date(2024, 5, 13, 9, 0), 30);
    const auto b = entry(kMissingJob, Date(2024, 5, 14, 8, 0), Date(2024, 5, 14, 9, 0), 20);
    const auto c = entry(kitchen->ID(), Date(2024, 5, 15, 8, 0), Date(2024, 5, 15, 9, 0), 10);
    fill({c, a, b});
    const std::vector<int64_t> byTime = ids({a, b, c});
    // For each heading, the first click sorts ascending by start time, the second reverses, and
    // the third turns it back so the next heading starts from ascending.
    for (int column = 1; column < 6; ++column) {
        SCOPED_TRACE(column);
        clickHeading(column);
        // The indicator moves to the clicked heading even though the rows still sort by start
        // time.
        EXPECT_EQ(list->header()->sortIndicatorSection(), column);
        EXPECT_EQ(order(), byTime);
        clickHeading(column);
        EXPECT_EQ(order(), ids({c, b, a}));
        clickHeading(column);
    }
}

TEST_F(TimeCardListBoxTest, SelectionByIdentifier)
{
    const auto a = startingAt(Date(2024, 5, 15, 8, 0));
    const auto b = startingAt(Date(2024, 5, 13, 8, 0));
    const auto c = startingAt(Date(2024, 5, 14, 8, 0));
    fill({a, b, c});
    EXPECT_EQ(list->GetSelectedID(), -1) << "no row is selected after a fill";

    list->SelectRecord(a->ID());
    // `a` starts latest, so it sorts into the last of the three rows.
    EXPECT_EQ(list->ListIndex(), 2) << "wherever the sort has put it";
    EXPECT_EQ(list->GetSelectedID(), a->ID());

    list->SelectRecord(4711);
    EXPECT_EQ(list->GetSelectedID(), a->ID()) << "an unknown identifier changes nothing";

    // Row 0 holds `b`, the earliest entry.
    clickRow(0);
    EXPECT_EQ(list->GetSelectedID(), b->ID());

    // Reversing moves `b` from row 0 to row 2, and the selection stays with it.
    clickHeading(0);
    EXPECT_EQ(list->ListIndex(), 2) << "the selection follows its entry through a sort";
    EXPECT_EQ(list->GetSelectedID(), b->ID());

    fill({a, b, c});
    // A new fill always drops the selection, even for the same entries.
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(list->GetSelectedID(), -1);
}

TEST_F(TimeCardListBoxTest, SelectRecordScrollsTheRowIntoView)
{
    std::vector<HVNTimeCardPtr> entries;
    for (int day = 1; day <= 40; ++day) {
        // Forty 20-pixel rows are far taller than the 324-pixel list, so the last row starts out
        // of view.
        entries.push_back(startingAt(Date(2024, 5, day, 8, 0)));
    }
    fill(entries);
    list->SelectRecord(entries.back()->ID());
    EXPECT_EQ(list->ListIndex(), 39);
    const QRect row = list->visualItemRect(list->topLevelItem(39));
    // The whole row rectangle must lie inside the viewport, not just part of it.
    EXPECT_TRUE(list->viewport()->rect().contains(row));
}

TEST_F(TimeCardListBoxTest, EmptyOrNilListLeavesAnEmptyVisibleListWithTheFocus)
{
    fill({startingAt(Date(2024, 5, 13, 8, 0))});
    QSignalSpy lost(list, &NSListBox::LostFocus);
    for (const bool nil : {false, true}) {
        SCOPED_TRACE(nil ? "nil" : "empty");
        // An empty list and a null pointer are both handled as no entries.
        list->initWithTimeList(nil ? nullptr : KeepAllList::of({}));
        QApplication::processEvents();
        EXPECT_EQ(list->topLevelItemCount(), 0);
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(list->GetSelectedID(), -1);
        // Asking for a row that does not exist gives a null entry.
        EXPECT_EQ(list->RowEntry(0), nullptr);
    }
    EXPECT_TRUE(list->hasFocus()) << "a fill keeps the keyboard focus in the list";
    EXPECT_EQ(lost.count(), 0);
}

TEST_F(TimeCardListBoxTest, NegativeAmountsAreNotCutOffAtTheRightEdge)
{
    const Date start(2024, 6, 3, 9, 0);
    // The end lies two hours before the start, so at 1000 an hour the pay is -$2000.00.
    fill({entry(garden->ID(), start, Date(2024, 6, 3, 7, 0), 1000)}); // ($2000.00)
    // The pass with 0 keeps the default font. The pass with 16 enlarges the font and raises the
    // row height to 30 so the text fits.
    for (const int points : {0, 16}) {
        SCOPED_TRACE(points);
        if (points > 0) {
            QFont font = list->font();
            font.setPointSize(points);
            list->setFont(font);
            list->setDefaultRowHeight(30);
        }
        const QImage image = shot(*list->viewport());
        const int right =
            list->header()->sectionViewportPosition(5) + list->header()->sectionSize(5);
        int lastInk = -1;
        // Scans the last 40 pixels of the pay column across the first row for the rightmost dark
        // pixel.
        for (int x = right - 40; x < right; ++x) {
            for (int y = 0; y < list->rowHeightInPixels(); ++y) {
                if (qGray(image.pixel(x, y)) < 128) {
                    lastInk = x;
                }
            }
        }
        EXPECT_GT(lastInk, right - 12) << "the text ends near the edge";
        EXPECT_LT(lastInk, right - 1) << "and its parenthesis is whole";
        // The pay column's alignment offset keeps its anchor at least 20 pixels in from the right
        // edge, leaving room for the closing parenthesis.
        EXPECT_LE(list->ColumnAlignmentOffset(5), -20);
    }
}
