#pragma once

#include "HVNPrintOptions.h"
#include "model/HVNJobList.h"
#include "model/HVNNoteList.h"
#include "model/HVNTimeList.h"
#include "reports/layout/PrintDocument.h"

#include <QString>

// The printed time report of a selection of entries: on every page the title, the range line
// when a range was chosen and the column heading; then one row per entry in the list's order
// with its note on the lines below, and a totals line on a grey band. Rows and totals are laid
// out in six columns: job, date, begin, end, hours and pay.
class TimeReport
{
public:
    // The tab stops of the heading, the rows, the note lines and the totals line.
    static QString Tabs();

    // Fills `document` with the report: the option record's header list (which it fills and
    // hands on as the document's page header) and the body. Jobs and notes are looked up in
    // the lists given; an entry whose job is not found prints "<unknown>".
    static void Build(PrintDocument& document, HVNPrintOptions& options, const HVNTimeList& list,
                      const HVNJobList& jobs, const HVNNoteList& notes);
    // Builds the report and prints it through the printer dialog. False when the dialog was
    // cancelled or the printer failed (which the printing has told the user).
    static bool Print(HVNPrintOptions& options, const HVNTimeList& list, const HVNJobList& jobs,
                      const HVNNoteList& notes);

    // The texts of the lines, as they are printed.
    static QString RangeText(const Date& from, const Date& to);
    static QString HeadingText();
    static QString EntryText(const HVNTimeCard& entry, const HVNJob* job);
    static QString NoteText(const QString& note);
    static QString TotalsText(double hours, double pay);
};
