#include "HVNTimeCardListBox.h"

#include "documents/HVNDocument.h"
#include "platform/Format.h"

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

// What a row shows, taken from its entry when the row is made: later changes of the entry or
// its job do not show until the list is filled again.
struct RowValues
{
    double start;
    double end;
    double hours;
    double pay;
    QString job;
};

// Writes the rows' texts for one fill, shared by its rows. A row's texts are written when the
// row is first drawn or read, so a fill of thousands of rows formats only the few that are
// shown. Rows that share a job, a day, a time of day or an amount share one text: each is
// worked out once per fill (formatting dates and numbers is most of the cost of a row), and
// the shared strings take the memory of one.
class RowWriter
{
public:
    explicit RowWriter(HVNJobListPtr jobs) : mJobs(std::move(jobs)) {}

    RowValues values(const HVNTimeCard& entry)
    {
        return {entry.StartTime.TotalSeconds(), entry.EndTime.TotalSeconds(), entry.totalHours(),
                entry.totalPay(),
                remembered(mJobLabels, entry.Job, [&] { return jobLabel(entry.Job); })};
    }

    QString text(int column, const RowValues& v)
    {
        switch (column) {
        case JobColumn:
            return v.job;
        case DateColumn:
            return remembered(mDates, dayOf(v.start), [&] {
                return Date::fromTotalSeconds(v.start).ShortDateTwoDigitYear();
            });
        case BeginColumn:
            return remembered(mTimes, secondOfDay(v.start),
                              [&] { return Date::fromTotalSeconds(v.start).ShortTime(); });
        case EndColumn:
            return remembered(mTimes, secondOfDay(v.end),
                              [&] { return Date::fromTotalSeconds(v.end).ShortTime(); });
        case HoursColumn:
            return remembered(mHours, std::bit_cast<int64_t>(v.hours),
                              [&] { return Format(v.hours, HVNTimeCardListBox::HoursMask()); });
        case PayColumn:
            return remembered(mPay, std::bit_cast<int64_t>(v.pay),
                              [&] { return Format(v.pay, HVNTimeCardListBox::PayMask()); });
        default:
            return QString();
        }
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
        return found ? found->ShownLabel() : HVNTimeCardListBox::UnknownJobText();
    }

    HVNJobListPtr mJobs;
    Texts mJobLabels, mDates, mTimes, mHours, mPay;
};

// A row of the list: the entry it shows, by which it sorts, and the values it shows. The row
// holds no texts of its own (Qt would keep a list of values per column for each row, which is
// most of the cost of making and freeing thousands of rows); it answers its texts from the
// fill's writer.
class TimeCardRow : public QTreeWidgetItem
{
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    TimeCardRow(HVNTimeCardPtr card, RowValues shown, std::shared_ptr<RowWriter> writer)
        : QTreeWidgetItem(kType)
        , entry(std::move(card))
        , mShown(std::move(shown))
        , mWriter(std::move(writer))
    {
    }

    QVariant data(int column, int role) const override
    {
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && column >= 0 &&
            column < ColumnCount) {
            return mWriter->text(column, mShown);
        }
        return QTreeWidgetItem::data(column, role);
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

private:
    const RowValues mShown;
    const std::shared_ptr<RowWriter> mWriter;
};

const TimeCardRow* asRow(const QTreeWidgetItem* item)
{
    return item && item->type() == TimeCardRow::kType ? static_cast<const TimeCardRow*>(item)
                                                      : nullptr;
}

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
        auto writer = std::make_shared<RowWriter>(jobListOf(*list));
        rows.reserve(list->Count());
        for (int64_t i = 0; i < list->Count(); ++i) {
            const HVNTimeCardPtr& entry = list->Item(i);
            rows.append(new TimeCardRow(entry, writer->values(*entry), writer));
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
