#pragma once

#include "HVNPrintOptions.h"
#include "model/HVNJobList.h"
#include "model/HVNNoteList.h"
#include "model/HVNTimeList.h"

#include <QByteArray>
#include <QString>

class HVNDocument;

// The export of a report: the selected time entries as a tab-separated text file that a
// spreadsheet opens. A header line, then one line per entry in the list's order with its job,
// date, start and end time, hours, pay and note; no title, range or totals. UTF-8 without a
// byte-order mark, every line ending with "\n".
class TimeReportExport
{
public:
    // Asks for the file with the save dialog, suggesting the report's title as its name, and
    // writes the entries into it. The file is written whole beside the target and then put in
    // its place, so an old file at that place stays as it was unless the new one is complete.
    // Cancelling the dialog writes nothing and says nothing; a failure is told in a message.
    static void DoExportToFile(HVNDocument& document, const HVNPrintOptions& options,
                               const HVNTimeList& list);

    // The file's contents for the entries of a list, with their jobs and notes looked up in
    // the lists given.
    static QByteArray Contents(const HVNTimeList& list, const HVNJobList& jobs,
                               const HVNNoteList& notes);
    // The name the save dialog suggests for a report title: the title with ".txt", where "/"
    // and control characters become "-", or "Untitled Report.txt" for an empty title.
    static QString SuggestedFileName(const QString& title);
    // A text as one field: each TAB, carriage return and line feed becomes a blank, so a label
    // or a note never splits its line or its column.
    static QString FieldText(QString text);
    // Hours and pay as plain numbers: as many digits as the value needs and no more, no
    // grouping, no currency sign, the decimal separator of the display locale (so that a
    // spreadsheet in the same locale reads them as numbers, as it reads the dates).
    static QString NumberText(double value);

    // The header line's fields, and the job column of an entry whose job is not found.
    static const QStringList& HeaderFields();
    static QString UnknownJobText();
};
