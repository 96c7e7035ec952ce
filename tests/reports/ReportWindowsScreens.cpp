// Shows the print options dialog on the small data file of the report tests, to be looked at
// and screenshotted. Not a test: run it by hand, on a display (xvfb-run with
// QT_QPA_PLATFORM=xcb).
//
//     report_windows_screens [all|range|picker] [light|dark] [picture.png]
//
// "range" shows the "Range" page with a range typed, "picker" opens the date picker under the
// From field's button as well. "dark" gives the application a dark palette. With a picture
// named, the screen is saved there after a moment and the program ends.
#include "ReportFixture.h"
#include "fields/KXEditField.h"
#include "platform/Clock.h"
#include "platform/widgets/DesktopServices.h"
#include "reports/PrintOptionsWindow.h"
#include "support/PaletteSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installDesktopServices();
    ScopedClock clock(Date(2024, 3, 15, 10, 30).TotalSeconds());
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("all");
    if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("dark")) {
        QApplication::setPalette(palettetest::DarkPalette());
    }
    const QString picture = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    QTemporaryDir folder;
    const FolderItem file(folder.path() + QStringLiteral("/Hourvane Data"));
    auto doc = std::make_shared<HVNDocument>();
    if (!doc->Create(file) || !doc->Open(file) || !reportfixture::build(*doc)) {
        std::fprintf(stderr, "could not write the data file\n");
        return 1;
    }
    auto options = std::make_shared<HVNPrintOptions>();
    options->JobList = doc->GetJobList();
    options->JobID = -1;
    options->ReportTitle = QStringLiteral("Untitled Report");

    PrintOptionsWindow dialog;
    dialog.PrintOptions = options;
    dialog.move(60, 60);
    dialog.show();
    dialog.activateWindow();
    if (mode != QStringLiteral("all")) {
        dialog.PrintMode()->setCurrentIndex(PrintOptionsWindow::kRangePage);
        dialog.EditRangeFrom()->setText(QStringLiteral("3/11/24"));
        dialog.EditRangeTo()->setText(QStringLiteral("3/13/24"));
    }
    if (mode == QStringLiteral("picker")) {
        QTimer::singleShot(300, &dialog, [&dialog] { dialog.BevelButton1()->click(); });
    }
    if (!picture.isEmpty()) {
        QTimer::singleShot(1200, [picture] {
            const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(picture);
            // The picker may hold a modal loop of its own: end the program from here.
            std::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
