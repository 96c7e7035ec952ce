// The main window's report commands: they hand the window's document and job filter to the
// report flow.
#include "app/MainWindow.h"

#include "reports/ReportFlow.h"
#include "reports/TimeReportExport.h"

void MainWindow::DoPrintRange(bool exportFile)
{
    ReportFlow::DoPrintRange(this, mDocument, *mJobMenu, exportFile);
}

void MainWindow::DoExportToFile(const HVNPrintOptions& options, const HVNTimeList& list)
{
    if (mDocument) {
        TimeReportExport::DoExportToFile(*mDocument, options, list);
    }
}
