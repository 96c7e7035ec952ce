#pragma once

#include "HVNPrintOptions.h"
#include "documents/HVNDocument.h"
#include "model/HVNTimeList.h"

#include <QString>
#include <memory>

class JobPopupMenu;
class QWidget;

// The road from the print and export commands of a main window to a printed time report or an
// export file: the print options dialog, the selection of entries by job and range, then the
// export or the printed report. Writes nothing to the data file.
class ReportFlow
{
public:
    // Runs the whole flow for a main window: `jobMenu` is its job filter, `exportFile` presets
    // the dialog's export box. Refuses with a message when the job filter has no rows or when
    // no entry matches the options chosen; says nothing when the dialog or the printer dialog
    // is cancelled.
    static void DoPrintRange(QWidget* window, const HVNDocumentPtr& document,
                             const JobPopupMenu& jobMenu, bool exportFile);

    // The record the dialog starts from: the document's jobs, the job the main window shows,
    // the title "Untitled Report", and the export choice.
    static std::shared_ptr<HVNPrintOptions> NewOptions(HVNDocument& document, int64_t jobID,
                                                       bool exportFile);
    // The entries the options select, in the document's order: of the chosen job (every job
    // for -1) whose start lies from 00:00:00 of the first day to 23:59:59 of the last day of
    // the range, or whatever their dates without a range. Entries of disabled or missing jobs
    // are left out.
    static HVNTimeListPtr SelectEntries(HVNDocument& document, const HVNPrintOptions& options);

    // The message shown when there is nothing to print or export.
    static QString NoDataMessage();
};
