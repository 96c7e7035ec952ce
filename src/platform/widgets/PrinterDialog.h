#pragma once

#include "platform/Seam.h"

#include <QPrinter>
#include <memory>

// The printer dialog, where the user chooses a printer (or a PDF file) and its settings. The
// desktop installs the real dialog at start-up (installDesktopServices); tests install a
// handler that answers a printer writing a PDF file, with no dialog. With nothing installed
// the dialog counts as cancelled.
struct PrinterDialog
{
    using Service = Seam<PrinterDialog, std::unique_ptr<QPrinter>()>;

    // Opens the dialog without stored settings; answers the printer to print on, or nothing
    // when the user cancelled.
    static std::unique_ptr<QPrinter> Show()
    {
        return Service::callOr([] { return std::unique_ptr<QPrinter>(); });
    }
};

// The desktop's printer dialog: Qt's print dialog over the active window, offering every
// installed printer and printing to a PDF file. A range of pages chosen there is printed as
// Graphics::OnPrinter says.
std::unique_ptr<QPrinter> showPrintDialog();
