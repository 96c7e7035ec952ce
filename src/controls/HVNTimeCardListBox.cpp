#include "HVNTimeCardListBox.h"

#include "platform/Format.h"
#include "store/HVNDocument.h"

#include <QEvent>
#include <QHeaderView>
#include <QList>
#include <QStringList>
#include <QStyle>
#include <QTreeWidgetItem>
#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace {

enum Column { JobColumn, DateColumn, BeginColumn, EndColumn, HoursColumn, PayColumn, ColumnCount };

// A row of the list: the entry it shows, by which it sorts.
class TimeCardRow : public QTreeWidgetItem
{
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    TimeCardRow(const QStringList& texts, HVNTimeCardPtr card)
        : QTreeWidgetItem(texts, kType), entry(std::move(card))
    {
    }

    // Qt sorts by this whichever column is chosen: the list orders its rows by start time.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        if (other.type() != kType) {
            return QTreeWidgetItem::operator<(other);
        }
        return HVNTimeCardListBox::CompareRows(*entry,
                                               *static_cast<const TimeCardRow&>(other).entry) < 0;
    }

    const HVNTimeCardPtr entry;
};

const TimeCardRow* asRow(const QTreeWidgetItem* item)
{
    return item && item->type() == TimeCardRow::kType ? static_cast<const TimeCardRow*>(item)
                                                      : nullptr;
}

// The job list of the first entry that belongs to a data file's document; nil when none does.
HVNJobListPtr jobListOf(const HVNTimeList& list)
{
    for (int64_t i = 0; i < list.Count(); ++i) {
        if (const HVNDocumentPtr document = list.Item(i)->DataDocument()) {
            return document->GetJobList();
        }
    }
    return nullptr;
}

// Writes the rows' texts for one fill. Rows that share a job, a day, a time of day or an amount
// share one text: each is worked out once per fill (formatting dates and numbers is most of the
// cost of a fill), and the shared strings take the memory of one.
class RowWriter
{
public:
    explicit RowWriter(HVNJobListPtr jobs) : mJobs(std::move(jobs)) {}

    QStringList texts(const HVNTimeCard& entry)
    {
        const double start = entry.StartTime.TotalSeconds();
        const double end = entry.EndTime.TotalSeconds();
        const double hours = entry.totalHours();
        const double pay = entry.totalPay();
        return QStringList{
            remembered(mJobLabels, entry.Job, [&] { return jobLabel(entry.Job); }),
            remembered(mDates, dayOf(start), [&] { return entry.StartTime.ShortDate(); }),
            remembered(mTimes, secondOfDay(start), [&] { return entry.StartTime.ShortTime(); }),
            remembered(mTimes, secondOfDay(end), [&] { return entry.EndTime.ShortTime(); }),
            remembered(mHours, std::bit_cast<int64_t>(hours),
                       [&] { return Format(hours, HVNTimeCardListBox::HoursMask()); }),
            remembered(mPay, std::bit_cast<int64_t>(pay),
                       [&] { return Format(pay, HVNTimeCardListBox::PayMask()); })};
    }

private:
    using Texts = std::unordered_map<int64_t, QString>;

    template<typename Make> static QString remembered(Texts& texts, int64_t key, Make make)
    {
        auto found = texts.find(key);
        if (found == texts.end()) {
            found = texts.emplace(key, make()).first;
        }
        return found->second;
    }

    // The whole seconds of a moment, counted by day and by second within the day (dates hold
    // whole seconds only for their fields: a fraction changes neither text).
    static int64_t wholeSeconds(double totalSeconds)
    {
        return static_cast<int64_t>(std::floor(totalSeconds));
    }
    static int64_t dayOf(double totalSeconds)
    {
        const int64_t s = wholeSeconds(totalSeconds);
        return s / 86400 - (s % 86400 < 0 ? 1 : 0);
    }
    static int64_t secondOfDay(double totalSeconds)
    {
        return wholeSeconds(totalSeconds) - dayOf(totalSeconds) * 86400;
    }

    QString jobLabel(int64_t job) const
    {
        const HVNJobPtr found = mJobs ? mJobs->jobByIDMatch(job) : nullptr;
        return found ? found->Label : HVNTimeCardListBox::UnknownJobText();
    }

    HVNJobListPtr mJobs;
    Texts mJobLabels, mDates, mTimes, mHours, mPay;
};

} // namespace

HVNTimeCardListBox::HVNTimeCardListBox(QWidget* parent) : NSListBox(parent)
{
    setColumnCount(ColumnCount);
    setHeaderLabels({QStringLiteral("Job"), QStringLiteral("Date"), QStringLiteral("Begin"),
                     QStringLiteral("End"), QStringLiteral("Hours"), QStringLiteral("Pay")});
    setColumnWidths(QStringLiteral("1*,75,75,75,75,75"));
    setDefaultRowHeight(20);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragEnabled(false);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);

    for (int column : {DateColumn, BeginColumn, EndColumn}) {
        setColumnAlignment(column, Alignment::Center);
    }
    for (int column : {HoursColumn, PayColumn}) {
        setColumnAlignment(column, Alignment::Decimal);
    }
    placeDecimalPoints();

    // Every heading sorts; the first fill sorts by the first column, earliest entry first.
    header()->setSortIndicator(JobColumn, Qt::AscendingOrder);
    setSortingEnabled(true);
}

void HVNTimeCardListBox::placeDecimalPoints()
{
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int widestEnd = fontMetrics().horizontalAdvance(QStringLiteral(".00)")) + margin;
    for (int column : {HoursColumn, PayColumn}) {
        setColumnAlignmentOffset(column, -std::max(20, widestEnd));
    }
}

void HVNTimeCardListBox::changeEvent(QEvent* event)
{
    NSListBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        placeDecimalPoints();
    }
}

QString HVNTimeCardListBox::HoursMask()
{
    return QStringLiteral(R"(0.00;\(0.00\);\z\e\r\o)");
}

QString HVNTimeCardListBox::PayMask()
{
    return QStringLiteral(R"(\$0.00;\(\$0.00\);\$0.00)");
}

QString HVNTimeCardListBox::UnknownJobText()
{
    return QStringLiteral("<Unknown>");
}

void HVNTimeCardListBox::initWithTimeList(const HVNTimeListPtr& list)
{
    // The rows are made apart from the list and entered at once with the screen frozen, and
    // sorted once at the end rather than as each row arrives. The list is not hidden for
    // this, so that it keeps the keyboard focus.
    setUpdatesEnabled(false);
    setSortingEnabled(false);
    clear();

    QList<QTreeWidgetItem*> rows;
    if (list && list->Count() > 0) {
        RowWriter writer(jobListOf(*list));
        rows.reserve(list->Count());
        for (int64_t i = 0; i < list->Count(); ++i) {
            const HVNTimeCardPtr& entry = list->Item(i);
            rows.append(new TimeCardRow(writer.texts(*entry), entry));
        }
    }
    addTopLevelItems(rows);
    mTimeList = list;

    header()->setSortIndicator(JobColumn, header()->sortIndicatorOrder());
    setSortingEnabled(true);
    setUpdatesEnabled(true);
}

int64_t HVNTimeCardListBox::GetSelectedID() const
{
    const HVNTimeCardPtr entry = RowEntry(ListIndex());
    return entry ? entry->ID() : -1;
}

void HVNTimeCardListBox::SelectRecord(int64_t id)
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        const TimeCardRow* r = asRow(topLevelItem(row));
        if (r && r->entry->ID() == id) {
            setCurrentItem(topLevelItem(row));
            return;
        }
    }
}

HVNTimeCardPtr HVNTimeCardListBox::RowEntry(int64_t row) const
{
    if (row < 0 || row >= topLevelItemCount()) {
        return nullptr;
    }
    const TimeCardRow* r = asRow(topLevelItem(static_cast<int>(row)));
    return r ? r->entry : nullptr;
}

int HVNTimeCardListBox::CompareRows(const HVNTimeCard& a, const HVNTimeCard& b)
{
    const double startA = a.StartTime.TotalSeconds();
    const double startB = b.StartTime.TotalSeconds();
    if (startA != startB) {
        return startA < startB ? -1 : 1;
    }
    if (a.ID() != b.ID()) {
        return a.ID() < b.ID() ? -1 : 1;
    }
    return 0;
}
