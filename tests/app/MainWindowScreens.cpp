// Shows the main window on a data file of a few dozen entries, to be looked at (and
// screenshotted). Not a test: run it by hand, under a desktop or `xvfb-run -a` with
// QT_QPA_PLATFORM=xcb.
//
//     main_window_screens [days|week|month|year] [dark] [timer] [menu] [milliseconds]
//                         [picture.png]
//
// The window opens in the view named (week when none is), on May 2024 with "All Jobs"; the
// clock stands at 15 May 2024. "dark" gives the application a dark palette; "timer" leaves a
// timer of "Garden" running in the file, started at 8:05 that morning; "menu" opens the
// calendar's context menu on 1 June, a day of the next month. A time in milliseconds closes
// the window after that long; a picture named is the screen saved once the window shows,
// after which the program ends.
#include "app/MainWindow.h"
#include "controls/KXCalendarControl.h"
#include "documents/HVNDocument.h"
#include "platform/Clock.h"
#include "platform/Date.h"
#include "platform/widgets/DesktopServices.h"
#include "support/PaletteSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Writes the data file: four jobs, one of them disabled, and 40 entries, most of them in
// May 2024.
bool writeDataFile(const FolderItem& file, int64_t viewMode, bool timer)
{
    auto doc = std::make_shared<HVNDocument>();
    if (!doc->Create(file) || !doc->Open(file)) {
        return false;
    }
    const struct
    {
        const char* label;
        double rate;
        bool disabled;
    } jobs[] = {{"Garden", 15, false},
                {"Kitchen", 18.5, false},
                {"Old Barn", 12, true},
                {"Roof", 22, false}};
    std::vector<int64_t> ids;
    for (const auto& j : jobs) {
        auto job = doc->NewJob();
        job->Label = QString::fromUtf8(j.label);
        job->LastRate = j.rate;
        job->Disabled = j.disabled;
        job->DoCommit();
        ids.push_back(job->ID());
    }
    for (int i = 0; i < 40; ++i) {
        const auto& j = jobs[i % 4];
        auto entry = doc->NewTimeCard();
        entry->Job = ids[static_cast<std::size_t>(i % 4)];
        const int month = i < 34 ? 5 : 1 + (i * 5) % 12;
        const int day = std::min(1 + (i * 11) % 31, 28);
        const int hour = 7 + i % 5;
        entry->StartTime = Date(2024, month, day, hour, (i % 4) * 15);
        entry->EndTime = Date(2024, month, day, hour + 3 + i % 6, (i % 3) * 20);
        entry->Unpaid = (i % 5 == 0) ? 1800 : 0;
        entry->Rate = j.rate;
        entry->Bonus = (i % 9 == 0) ? 25 : 0;
        entry->DoCommit();
    }
    if (timer) {
        auto running = doc->NewTCTimer();
        running->Job = ids[0];
        running->StartTime = Date(2024, 5, 15, 8, 5);
        running->EndTime = Date(2024, 5, 15, 8, 6);
        running->DoCommit();
    }
    doc->ExpandedSettings->LastSelDate = Date(2024, 5, 13);
    doc->ExpandedSettings->LastDateRunLength = 7;
    doc->ExpandedSettings->LastJobSelected = -1;
    doc->ExpandedSettings->DoCommit();
    doc->setSelectedTab(viewMode);
    doc->Close();
    return true;
}

// Opens the calendar's context menu over the cell of a day, as a right click does.
void openCalendarMenu(KXCalendarControl* calendar, const Date& day)
{
    const QString cell = calendar->FindCellForDate(day);
    if (cell.isEmpty()) {
        return;
    }
    const KXCalendarModel& m = calendar->model();
    const QPoint centre(
        static_cast<int>(KXCalendarModel::GetColumn(cell) * m.CellWidth() + m.CellWidth() / 2),
        static_cast<int>(m.TitleHeight() + m.DayBarHeight() +
                         KXCalendarModel::GetRow(cell) * m.CellHeight() + m.CellHeight() / 2));
    QContextMenuEvent request(QContextMenuEvent::Mouse, centre, calendar->mapToGlobal(centre));
    QApplication::sendEvent(calendar, &request);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installDesktopServices();
    ScopedClock clock(Date(2024, 5, 15, 10, 30).TotalSeconds());
    const QStringList args = app.arguments().mid(1);
    const QStringList views{"days", "week", "month", "year"};
    int64_t mode = 1;
    int closeAfter = -1;
    QString picture;
    for (const QString& arg : args) {
        bool number = false;
        const int ms = arg.toInt(&number);
        if (views.contains(arg.toLower())) {
            mode = views.indexOf(arg.toLower());
        } else if (number) {
            closeAfter = ms;
        } else if (arg.endsWith(QStringLiteral(".png"))) {
            picture = arg;
        }
    }
    if (args.contains(QStringLiteral("dark"))) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(palettetest::DarkPalette());
    }

    QTemporaryDir folder;
    const FolderItem file(folder.path() + QStringLiteral("/Hourvane Data"));
    if (!writeDataFile(file, mode, args.contains(QStringLiteral("timer")))) {
        return 1;
    }
    auto doc = std::make_shared<HVNDocument>();
    if (!doc->Open(file)) {
        return 1;
    }
    auto* window = new MainWindow();
    window->show();
    window->activateWindow();
    window->documentFile = file;
    window->OpenFile(doc);
    if (args.contains(QStringLiteral("menu"))) {
        QTimer::singleShot(
            500, window, [window] { openCalendarMenu(window->CalendarView(), Date(2024, 6, 1)); });
    }
    if (!picture.isEmpty()) {
        QTimer::singleShot(1000, &app, [&app, window, picture] {
            window->screen()->grabWindow(0).save(picture);
            app.closeAllWindows();
        });
    }
    if (closeAfter >= 0) {
        QTimer::singleShot(closeAfter, &app, &QApplication::closeAllWindows);
    }
    return app.exec();
}
