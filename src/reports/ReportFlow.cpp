/*
 * Runs a report from the main window's command to paper or file. DoPrintRange builds the option
 * record with NewOptions and shows it in the modal options dialog, which writes the user's choices
 * back into that same shared record. It then reads the record again: it stops on AbortPrint,
 * selects the entries with SelectEntries, and hands them to the export or to the printed report.
 */
#include "ReportFlow.h"

#include "PrintOptionsWindow.h"
#include "TimeReport.h"
#include "TimeReportExport.h"
#include "controls/JobPopupMenu.h"
#include "model/HVNJobMatchList.h"
#include "model/HVNTimeDateMatchList.h"
#include "platform/MessageBox.h"
#include "platform/widgets/ModalWindows.h"

QString ReportFlow::NoDataMessage()
{
    return QStringLiteral("You don't have any data to print or export.");
}

std::shared_ptr<HVNPrintOptions> ReportFlow::NewOptions(HVNDocument& document, int64_t jobID,
                                                        bool exportFile)
{
    auto options = std::make_shared<HVNPrintOptions>();
    options->JobList = document.GetJobList();
    options->JobID = jobID;
    options->ReportTitle = QStringLiteral("Untitled Report");
    options->Export = exportFile;
    return options;
}

HVNTimeListPtr ReportFlow::SelectEntries(HVNDocument& document, const HVNPrintOptions& options)
{
    HVNTimeListPtr list;
    // A range is used only when both dates are set; with either missing, every date of the job
    // matches.
    if (options.RangeFrom && options.RangeTo) {
        // Whole days: the times of day of the two dates are not passed on.
        auto range = std::make_shared<HVNTimeDateMatchList>();
        range->Job = options.JobID;
        range->FromYear = options.RangeFrom->Year();
        range->FromMonth = options.RangeFrom->Month();
        range->FromDay = options.RangeFrom->Day();
        range->ToYear = options.RangeTo->Year();
        range->ToMonth = options.RangeTo->Month();
        range->ToDay = options.RangeTo->Day();
        list = range;
    } else {
        auto all = std::make_shared<HVNJobMatchList>();
        all->Job = options.JobID;
        list = all;
    }
    // The match list carries only the criteria until the document fills it with the entries they
    // select.
    document.MatchForList(*list);
    return list;
}

void ReportFlow::DoPrintRange(QWidget* window, const HVNDocumentPtr& document,
                              const JobPopupMenu& jobMenu, bool exportFile)
{
    if (!document || jobMenu.count() == 0) {
        MessageBox::Show(NoDataMessage());
        return;
    }
    // The dialog holds this same record, so its choices, including a changed export box, are read
    // from it after the dialog closes.
    const std::shared_ptr<HVNPrintOptions> options =
        NewOptions(*document, jobMenu.GetSelectedID(), exportFile);
    {
        PrintOptionsWindow dialog;
        dialog.PrintOptions = options;
        ShowModal::Within(dialog, window);
    }
    if (options->AbortPrint) {
        return;
    }
    const HVNTimeListPtr list = SelectEntries(*document, *options);
    if (list->Count() == 0) {
        MessageBox::Show(NoDataMessage());
        return;
    }
    // This reads the export choice as the dialog left it, not the `exportFile` argument.
    if (options->Export) {
        TimeReportExport::DoExportToFile(*document, *options, *list);
        return;
    }
    // Cancelling the printer dialog prints nothing and says nothing; a failing printer has
    // told the user already.
    TimeReport::Print(*options, *list, *document->GetJobList(), *document->GetNoteList());
}
