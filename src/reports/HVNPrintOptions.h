#pragma once

#include "model/HVNJobList.h"
#include "platform/Date.h"
#include "reports/layout/PrintLayoutTextBlock.h"

#include <QString>
#include <cstdint>
#include <optional>

// The options of one report, made by the report flow, chosen in the print options dialog and
// read by the flow, the printed report and the export once the dialog has closed.
struct HVNPrintOptions
{
    // True: the user cancelled the dialog, and nothing is printed or exported.
    bool AbortPrint = false;
    // True: the entries are written to a text file; false: they are printed.
    bool Export = false;
    // The job whose entries are reported; -1 for every job.
    int64_t JobID = 0;
    // The jobs the dialog offers.
    HVNJobListPtr JobList;
    // The first and last day of the range; both set, or neither for every date.
    std::optional<Date> RangeFrom;
    std::optional<Date> RangeTo;
    // The report's title, printed at the top of every page and offered as the file's name.
    QString ReportTitle;
    // The blocks at the top of every printed page: the report flow fills it and hands it to the
    // print document.
    PrintLayoutTextBlockList PrintHeader;
};
