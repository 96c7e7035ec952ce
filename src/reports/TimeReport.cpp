#include "TimeReport.h"

#include "RecordIndex.h"
#include "TimeReportExport.h"
#include "platform/Format.h"

#include <QColor>

namespace {

const QChar kTab(u'\t');

const QString& hoursMask()
{
    static const QString mask = QStringLiteral("#0.00");
    return mask;
}

const QString& payMask()
{
    static const QString mask = QStringLiteral("\\$###,##0.00");
    return mask;
}

// A block of the report: the font's ordinary size, scale 1 and a white band unless given.
PrintLayoutTextBlockPtr makeBlock(const QString& text, const QString& font, bool bold,
                                  const QString& tabs)
{
    auto block = std::make_shared<PrintLayoutTextBlock>();
    block->Text = text;
    block->TextFont = font;
    block->TextSize = 0;
    block->Bold = bold;
    block->Tabs = tabs;
    block->Scale = 1.0;
    return block;
}

} // namespace

QString TimeReport::Tabs()
{
    return QStringLiteral("0, 200, 275, 350, 425, 475");
}

QString TimeReport::RangeText(const Date& from, const Date& to)
{
    return QStringLiteral("From Date: ") + kTab + from.ShortDate() + QStringLiteral("    ") + kTab +
           QStringLiteral("To Date: ") + kTab + to.ShortDate() + kTab + kTab + kTab;
}

QString TimeReport::HeadingText()
{
    return QStringList{QStringLiteral("Job"),  QStringLiteral("Date"), QStringLiteral("Begin"),
                       QStringLiteral("End"),  QStringLiteral("Hrs"),  QStringLiteral("Pay"),
                       QStringLiteral("Notes")}
        .join(kTab);
}

QString TimeReport::EntryText(const HVNTimeCard& entry, const HVNJob* job)
{
    // A TAB in the label would push the row's later fields into the wrong columns (the pay
    // past the last one, unprinted), and a line end would break the row in two: the label is
    // written as one field, as in the export.
    const QStringList fields = {job ? TimeReportExport::FieldText(job->Label)
                                    : TimeReportExport::UnknownJobText(),
                                entry.StartTime.ShortDate(),
                                entry.StartTime.ShortTime(),
                                entry.EndTime.ShortTime(),
                                Format(entry.totalHours(), hoursMask()),
                                Format(entry.totalPay(), payMask())};
    QString text;
    for (const QString& field : fields) {
        text += field + kTab;
    }
    return text;
}

QString TimeReport::NoteText(const QString& note)
{
    // The note's lines print as lines of their own; a TAB inside one would spread it over the
    // columns, so it prints as a blank.
    QString text = note;
    text.replace(kTab, QLatin1Char(' '));
    return QStringLiteral("     ") + text;
}

QString TimeReport::TotalsText(double hours, double pay)
{
    return QStringLiteral("Totals:") + kTab + kTab + kTab + kTab + Format(hours, hoursMask()) +
           kTab + Format(pay, payMask()) + kTab;
}

void TimeReport::Build(PrintDocument& document, HVNPrintOptions& options, const HVNTimeList& list,
                       const HVNJobList& jobs, const HVNNoteList& notes)
{
    const QString system = QStringLiteral("System");
    const QString small = QStringLiteral("SmallSystem");

    PrintLayoutTextBlockList& header = options.PrintHeader;
    header.insert(header.begin(), makeBlock(options.ReportTitle, system, true, QString()));
    if (options.RangeFrom && options.RangeTo) {
        header.push_back(
            makeBlock(RangeText(*options.RangeFrom, *options.RangeTo), system, false, QString()));
    }
    header.push_back(makeBlock(HeadingText(), system, true, Tabs()));
    document.Header = header;

    const RecordIndex<HVNJob> jobByID(jobs.Item);
    const RecordIndex<HVNNoteBlock> noteByID(notes.Item);
    for (int64_t i = 0; i < list.Count(); ++i) {
        const HVNTimeCardPtr& entry = list.Item(i);
        if (!entry) {
            continue;
        }
        const HVNJobPtr job = jobByID.find(entry->Job);
        document.appendTextBlock(makeBlock(EntryText(*entry, job.get()), system, false, Tabs()));
        // 0 names no note.
        if (const HVNNoteBlockPtr note = entry->Note == 0 ? nullptr : noteByID.find(entry->Note)) {
            document.appendTextBlock(makeBlock(NoteText(note->Text), small, false, Tabs()));
        }
    }
    PrintLayoutTextBlockPtr totals =
        makeBlock(TotalsText(list.TotalHours(), list.TotalPay()), small, false, Tabs());
    totals->Background = QColor(200, 200, 200);
    document.appendTextBlock(totals);
}

bool TimeReport::Print(HVNPrintOptions& options, const HVNTimeList& list, const HVNJobList& jobs,
                       const HVNNoteList& notes)
{
    PrintDocument document;
    Build(document, options, list, jobs, notes);
    return document.Print();
}
