#pragma once

// A small data file for the report tests and the check of the installed program: four jobs
// (one disabled, one deleted), eight entries around a range of 11 to 13 March 2024, notes with a
// TAB, a line feed and a letter outside ASCII.

#include "documents/HVNDocument.h"
#include "platform/Date.h"

#include <QString>

namespace reportfixture {

// The range that selects the entries at its edges: 00:00:00 of its first day and 23:59:59 of
// its last.
inline Date rangeFrom()
{
    return Date(2024, 3, 11);
}
inline Date rangeTo()
{
    return Date(2024, 3, 13);
}

// What the export of "All Jobs" over the range writes, in the en_US forms.
inline QByteArray expectedExport()
{
    return QByteArray("Job\tDate\tBegin\tEnd\tHours\tPay\tNotes\n"
                      "Web design\t3/11/24\t12:00 AM\t1:30 AM\t1.5\t60\tKick-off call with client\n"
                      "Copy writing\t3/12/24\t10:00 PM\t1:15 AM\t3.25\t91.25\t\n"
                      "Web design\t3/13/24\t11:59 PM\t12:19 AM\t0.3333333333333333\t10\t"
                      "Caf\xc3\xa9 rebrand\n"
                      "Copy writing\t3/13/24\t12:00 PM\t12:20 PM\t0.3333333333333333\t10\t\n");
}

// Builds the file's records in `doc`, an open data file without records. Answers whether every
// record was written.
inline bool build(HVNDocument& doc)
{
    bool ok = true;
    auto job = [&](const QString& label, bool disabled) {
        auto j = doc.NewJob();
        j->Label = label;
        j->Disabled = disabled;
        ok = j->DoCommit() && ok;
        return j;
    };
    auto note = [&](const QString& text) {
        auto n = doc.NewNote();
        n->Text = text;
        ok = n->DoCommit() && ok;
        return n->ID();
    };
    auto entry = [&](const HVNJobPtr& of, const Date& start, const Date& end, double rate,
                     double bonus, int64_t noteID) {
        auto e = doc.NewTimeCard();
        e->Job = of->ID();
        e->StartTime = start;
        e->EndTime = end;
        e->Rate = rate;
        e->Bonus = bonus;
        e->Note = noteID;
        ok = e->DoCommit() && ok;
    };
    const HVNJobPtr web = job(QStringLiteral("Web design"), false);
    const HVNJobPtr copy = job(QStringLiteral("Copy\twriting"), false);
    const HVNJobPtr archive = job(QStringLiteral("Archive"), true);
    const HVNJobPtr gone = job(QStringLiteral("Old client"), false);

    // In the range: at 00:00:00 of its first day, across midnight, at 23:59:59 of its last day,
    // and twenty minutes whose hours print rounded while the total is not.
    entry(web, Date(2024, 3, 11, 0, 0, 0), Date(2024, 3, 11, 1, 30, 0), 40, 0,
          note(QStringLiteral("Kick-off\tcall\nwith client")));
    entry(copy, Date(2024, 3, 12, 22, 0, 0), Date(2024, 3, 13, 1, 15, 0), 25, 10, 0);
    entry(web, Date(2024, 3, 13, 23, 59, 59), Date(2024, 3, 14, 0, 19, 59), 30, 0,
          note(QStringLiteral("Caf\u00e9 rebrand")));
    entry(copy, Date(2024, 3, 13, 12, 0, 0), Date(2024, 3, 13, 12, 20, 0), 30, 0, 4242);
    // Out of the range by a second each way.
    entry(web, Date(2024, 3, 10, 23, 59, 59), Date(2024, 3, 11, 2, 0, 0), 40, 0, 0);
    entry(web, Date(2024, 3, 14, 0, 0, 0), Date(2024, 3, 14, 1, 0, 0), 40, 0, 0);
    // Of a disabled job, and of a job deleted after the entry was written.
    entry(archive, Date(2024, 3, 12, 9, 0, 0), Date(2024, 3, 12, 10, 0, 0), 20, 0, 0);
    entry(gone, Date(2024, 3, 12, 13, 0, 0), Date(2024, 3, 12, 14, 0, 0), 50, 0, 0);
    gone->Delete();
    return ok && gone->isDeleted();
}

} // namespace reportfixture
