// Shows the time-entry editor over a stand-in main window, to be looked at (and screenshotted).
// Not a test: run it by hand, under a desktop or `xvfb-run -a` with QT_QPA_PLATFORM=xcb.
//
//     editor_screens [new|overtime|menu] [light|dark] [picture.png]
//
// "new" opens a new entry of the job "Garden" (its remembered values offered); "overtime" a
// stored entry of "Roof", a job that counts overtime, with a note; "menu" a new entry with the
// job menu open, among whose jobs is one stored by an older version with a TAB and a line
// break in its label. "dark" gives the application
// a dark palette. With a picture named, the screen is saved there once the editor shows, and
// the program ends; otherwise it runs until the editor closes. The clock stands at 15 May 2024.
#include "controls/HVNJobBevelButtonMenu.h"
#include "dialogs/TimeCardWindow.h"
#include "platform/Clock.h"
#include "platform/widgets/DesktopServices.h"
#include "platform/widgets/ModalWindows.h"
#include "store/HVNDocumentManager.h"
#include "support/PaletteSupport.h"

#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>

namespace {

HVNJobPtr addJob(HVNDocument& doc, const char* label, double rate, int startHour, int endHour,
                 int64_t unpaid, bool overtime = false, bool disabled = false)
{
    auto job = doc.NewJob();
    job->Label = QString::fromUtf8(label);
    job->LastRate = rate;
    job->LastStart = Date(2024, 5, 14, startHour, 0);
    job->LastEnd = Date(2024, 5, 14, endHour, 30);
    job->LastUnpaid = unpaid;
    job->CalculateOvertime = overtime;
    job->Disabled = disabled;
    job->DoCommit();
    return job;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installDesktopServices();
    ScopedClock clock(Date(2024, 5, 15, 10, 30).TotalSeconds());
    const QStringList args = app.arguments();
    const bool overtime = args.size() > 1 && args[1] == QStringLiteral("overtime");
    const bool menu = args.size() > 1 && args[1] == QStringLiteral("menu");
    if (args.size() > 2 && args[2] == QStringLiteral("dark")) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(palettetest::DarkPalette());
    }
    const QString picture = args.size() > 3 ? args[3] : QString();

    QTemporaryDir folder;
    const FolderItem file(folder.path() + QStringLiteral("/Hourvane Data"));
    auto doc = std::make_shared<HVNDocument>();
    if (!doc->Create(file) || !doc->Open(file)) {
        return 1;
    }
    const HVNJobPtr garden = addJob(*doc, "Garden", 15, 8, 16, 1800);
    addJob(*doc, "Kitchen", 18.5, 9, 17, 0);
    addJob(*doc, "Old Barn", 12, 7, 12, 0, false, true);
    const HVNJobPtr roof = addJob(*doc, "Roof", 22, 7, 18, 3600, true);
    if (menu) {
        addJob(*doc, "Site\tVisit\nNorth", 20, 8, 12, 0);
    }

    HVNTimeCardPtr card = doc->NewTimeCard();
    if (overtime) {
        auto note = doc->NewNote();
        note->Text = QStringLiteral("Ridge tiles replaced & gutter cleared");
        note->DoCommit();
        card->Job = roof->ID();
        card->StartTime = Date(2024, 5, 13, 7, 15);
        card->EndTime = Date(2024, 5, 13, 18, 45);
        card->Rate = 22;
        card->Bonus = 40;
        card->Unpaid = 2700;
        card->OTHours = 1;
        card->OTMinutes = 30;
        card->OTMultiplier = 1.5f;
        card->Note = note->ID();
        card->DoCommit();
    } else {
        card->Job = garden->ID();
    }

    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Hourvane"));
    mainWindow.resize(560, 650);
    mainWindow.show();

    const MemoryBlockPtr block = HVNDocumentManager::HVNNewMemoryBlock(6);
    TimeCardWindow editor;
    editor.Owner = &mainWindow;
    editor.CancelClicked = block;
    editor.editTimeCard(card);
    if (!picture.isEmpty()) {
        QTimer::singleShot(800, &editor, [&editor, picture, menu] {
            const auto grab = [&editor, picture] {
                QScreen* screen = editor.screen();
                screen->grabWindow(0).save(picture);
                if (QMenu* open = editor.JobMenu()->Menu(); open->isVisible()) {
                    open->close();
                }
                editor.CancelBtn()->click();
            };
            if (!menu) {
                grab();
                return;
            }
            // The menu runs its own loop: the picture is taken while it is open.
            QTimer::singleShot(600, &editor, grab);
            editor.JobMenu()->showMenu();
        });
    } else if (menu) {
        QTimer::singleShot(800, &editor, [&editor] { editor.JobMenu()->showMenu(); });
    }
    ShowModal::Within(editor, &mainWindow);
    doc->Close();
    return 0;
}
