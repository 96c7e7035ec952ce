// Shows the main window on a data file of a few dozen entries, to be looked at (and
// screenshotted). Not a test: run it by hand.
//
//     main_window_screens [days|week|month|year] [milliseconds]
//
// The window opens in the view named (week when none is), on May 2024 with "All Jobs"; the
// clock stands at 15 May 2024. A time in milliseconds closes it after that long.
#include "app/MainWindow.h"
#include "documents/HVNDocument.h"
#include "platform/Clock.h"
#include "platform/Date.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Writes the data file: four jobs, one of them disabled, and 40 entries, most of them in
// May 2024.
bool writeDataFile(const FolderItem& file, int64_t viewMode)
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
    doc->ExpandedSettings->LastSelDate = Date(2024, 5, 13);
    doc->ExpandedSettings->LastDateRunLength = 7;
    doc->ExpandedSettings->LastJobSelected = -1;
    doc->ExpandedSettings->DoCommit();
    doc->setSelectedTab(viewMode);
    doc->Close();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ScopedClock clock(Date(2024, 5, 15, 10, 30).TotalSeconds());
    const QString view = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("week");
    const QStringList views{"days", "week", "month", "year"};
    const int64_t mode = std::max<int64_t>(0, views.indexOf(view.toLower()));

    QTemporaryDir folder;
    const FolderItem file(folder.path() + QStringLiteral("/Hourvane Data"));
    if (!writeDataFile(file, mode)) {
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
    if (argc > 2) {
        QTimer::singleShot(QString::fromLocal8Bit(argv[2]).toInt(), &app,
                           &QApplication::closeAllWindows);
    }
    return app.exec();
}
