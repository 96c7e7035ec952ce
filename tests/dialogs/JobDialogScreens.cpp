// Shows the job list, job deletion or quick entry window over a stand-in for the main window,
// on a data file of four jobs, and saves a picture of the screen. Not a test: run it by hand
// under a display, for example
//
//     xvfb-run -a -s "-screen 0 1024x768x24" job_dialog_screens jobs light /tmp/jobs.png
//
// The first argument names the window (jobs, delete, quick), the second the palette (light,
// dark), the third the picture to write.
#include "dialogs/JobListWindow.h"
#include "dialogs/QuickEntryWindow.h"
#include "documents/HVNDocument.h"
#include "platform/widgets/ModalWindows.h"

#include <QApplication>
#include <QDialog>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>

namespace {

bool writeDataFile(const FolderItem& file)
{
    auto doc = std::make_shared<HVNDocument>();
    if (!doc->Create(file) || !doc->Open(file)) {
        return false;
    }
    const struct
    {
        const char* label;
        const char* notes;
        double rate;
        bool disabled, overtime;
    } jobs[] = {{"Garden", "Front and back, the hedges twice a year.", 15, false, false},
                {"Kitchen", "", 18.5, false, true},
                {"Old Barn", "Roof beams and the big door.", 12, true, false},
                {"Roof", "", 22, false, false}};
    for (const auto& j : jobs) {
        auto job = doc->NewJob();
        job->Label = QString::fromUtf8(j.label);
        job->Description = QString::fromUtf8(j.notes);
        job->LastRate = j.rate;
        job->Disabled = j.disabled;
        job->CalculateOvertime = j.overtime;
        if (!job->DoCommit()) {
            return false;
        }
    }
    return doc->Close();
}

QPalette darkPalette()
{
    QPalette p;
    const QColor window(45, 45, 48), base(30, 30, 32), text(230, 230, 230);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(61, 127, 229));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 130));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 130));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 130));
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        qWarning("usage: job_dialog_screens jobs|delete|quick light|dark picture.png");
        return 2;
    }
    const QString which = QString::fromLocal8Bit(argv[1]);
    const QString picture = QString::fromLocal8Bit(argv[3]);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (QString::fromLocal8Bit(argv[2]) == QStringLiteral("dark")) {
        QApplication::setPalette(darkPalette());
    }

    QTemporaryDir folder;
    const FolderItem file(folder.path() + QStringLiteral("/Hourvane Data"));
    auto doc = std::make_shared<HVNDocument>();
    if (!writeDataFile(file) || !doc->Open(file)) {
        return 1;
    }

    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Hourvane"));
    mainWindow.setGeometry(200, 60, 560, 650);
    mainWindow.show();

    // Windows are shown modally as on the desktop; the one named is pictured, and the run
    // ends there.
    ShowModal::Service::set([&](QDialog& window, QWidget* parent) {
        if (which == QStringLiteral("delete") && window.windowTitle() == "Job List") {
            QTimer::singleShot(300, &window, [&window] {
                static_cast<JobListWindow&>(window).RemoveJobBtn->click();
            });
        } else {
            QTimer::singleShot(600, &window, [&] {
                const bool saved = QApplication::primaryScreen()->grabWindow(0).save(picture);
                // The windows stand in nested loops of their showing; the run simply ends.
                std::exit(saved ? 0 : 1);
            });
        }
        showModalWithinParent(window, parent);
    });

    QTimer::singleShot(100, &mainWindow, [&] {
        if (which == QStringLiteral("quick")) {
            QuickEntryWindow quick;
            quick.setDocument(doc);
            quick.DoQuickEntry(&mainWindow, doc->GetJobList()->Item[1]);
        } else {
            JobListWindow list;
            list.setup(doc->GetJobList(), which == QStringLiteral("delete") ? -1 : 1001);
            ShowModal::Within(list, &mainWindow);
        }
    });
    return app.exec();
}
