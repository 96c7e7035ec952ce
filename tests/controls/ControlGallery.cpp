// Shows each control of the kit in one window, set up as the program's windows place them, to
// be looked at (and screenshotted). Not a test: run it by hand. An argument in milliseconds
// closes it after that long.
#include "CalendarPlacement.h"
#include "controls/HVNJobBevelButtonMenu.h"
#include "controls/HVNTimeCardListBox.h"
#include "controls/JobPopupMenu.h"
#include "controls/KXGraphics.h"
#include "controls/KXToolbar.h"
#include "controls/KXWhiteButton.h"
#include "controls/SearchableMenu.h"
#include "documents/HVNDocument.h"
#include "support/KeepAllList.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

QImage picture(const char* name)
{
    return QImage(QStringLiteral(HOURVANE_RESOURCES "/") + QLatin1String(name));
}

std::shared_ptr<KXToolbarItem> item(const QString& id, const QString& label, const QString& help,
                                    const char* pictureName)
{
    auto result = std::make_shared<KXToolbarItem>();
    result->identifier = id;
    result->setIcon(KXGraphics::PictureAndMask(picture(pictureName)));
    result->Label = label;
    result->HelpTag = help;
    return result;
}

// A toolbar filled as the main window fills its own, in a display mode; `enabled` answers its
// validation.
KXToolbar* toolbar(QWidget* parent, QRect where, int64_t mode, QStringList enabled)
{
    auto* bar = new KXToolbar(parent);
    bar->setGeometry(where);
    QObject::connect(bar, &KXToolbar::Open, [bar, mode] {
        bar->AppendItem(item(QStringLiteral("newtime"), QStringLiteral("New Time"),
                             QStringLiteral("Create new time entry"), "newTimePic.png"));
        bar->AppendItem(item(QStringLiteral("print"), QStringLiteral("Print"),
                             QStringLiteral("Print visible items"), "PrintIcon.png"));
        bar->SetupBorders(QStringLiteral("b"));
        bar->setDisplayMode(mode);
    });
    bar->ValidateItem = [enabled](KXToolbarItem& i) { return enabled.contains(i.identifier); };
    QObject::connect(bar, &KXToolbar::Action, [bar](KXToolbarItem*) { bar->validateItems(); });
    return bar;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Control gallery"));
    window.resize(560, 640);

    toolbar(&window, QRect(0, 0, 560, 60), 1, {"newtime", "print"});

    auto* cal = placeCalendar(&window, QRect(18, 85, 182, 190));
    cal->highlightRange(Date(2024, 5, 13), 5);
    cal->MarkDate(Date(2024, 5, 22), false);

    // Smaller toolbars: icons only with "print" disabled, labels only, small icons.
    toolbar(&window, QRect(230, 85, 120, 44), 2, {"newtime"});
    toolbar(&window, QRect(230, 135, 160, 30), 3, {"newtime", "print"});
    toolbar(&window, QRect(230, 171, 100, 30), 4, {"newtime", "print"});

    auto* add = new KXWhiteButton(&window);
    add->setGeometry(230, 220, 50, 20);
    add->Caption = QStringLiteral("New");
    auto* remove = new KXWhiteButton(&window);
    remove->setGeometry(290, 220, 50, 20);
    remove->Caption = QStringLiteral("Delete");
    auto* off = new KXWhiteButton(&window);
    off->setGeometry(350, 220, 50, 20);
    off->Caption = QStringLiteral("Off");
    off->open();
    off->Enabled(false);

    // A data file in a temporary folder with five jobs, one disabled, and a dozen entries of
    // May 2024, one of a job the file does not hold. The entries are not stored: the list needs
    // only the objects and their document's jobs.
    QTemporaryDir folder;
    auto doc = std::make_shared<HVNDocument>();
    const FolderItem file(folder.path() + QStringLiteral("/Hourvane Data"));
    if (!doc->Create(file) || !doc->Open(file)) {
        return 1;
    }
    std::vector<HVNJobPtr> jobs;
    for (const char* label : {"Garden", "Kitchen", "Old Barn", "Roof", "Fence"}) {
        auto job = doc->NewJob();
        job->Label = QString::fromUtf8(label);
        job->Disabled = job->Label == QLatin1String("Old Barn");
        job->DoCommit();
        jobs.push_back(job);
    }
    const struct
    {
        int job; // index into jobs; -1 for a job the file does not hold
        int day, beginHour, beginMinute, endHour, endMinute;
        double rate, bonus;
    } entries[] = {
        {0, 13, 8, 0, 12, 30, 15, 0},  {1, 14, 9, 15, 17, 0, 15, 0},  {3, 15, 7, 0, 11, 0, 20, 0},
        {-1, 16, 13, 0, 15, 30, 0, 0}, {4, 17, 8, 30, 16, 30, 15, 0}, {0, 20, 8, 0, 8, 0, 0, 25},
        {1, 21, 10, 0, 12, 45, 18, 0}, {3, 21, 13, 0, 9, 45, 0, -3},  {4, 22, 7, 45, 15, 15, 16, 0},
        {0, 23, 12, 0, 16, 0, 15, 0},  {2, 24, 8, 0, 10, 0, 12, 0},   {1, 27, 9, 0, 18, 0, 17.5, 0},
    };
    std::vector<HVNTimeCardPtr> cards;
    for (const auto& e : entries) {
        auto card = doc->NewTimeCard();
        card->Job = e.job < 0 ? 4711 : jobs[static_cast<std::size_t>(e.job)]->ID();
        card->StartTime = Date(2024, 5, e.day, e.beginHour, e.beginMinute);
        card->EndTime = Date(2024, 5, e.day, e.endHour, e.endMinute);
        card->Rate = e.rate;
        card->Bonus = e.bonus;
        cards.push_back(card);
    }
    std::reverse(cards.begin(), cards.end());

    auto* list = new HVNTimeCardListBox(&window);
    list->setGeometry(-1, 298, 562, 324);
    list->initWithTimeList(KeepAllList::of(cards));
    list->SelectRecord(cards[10]->ID());

    // The job filter as on the main window's toolbar, the overtime menu and the job button of
    // the time-entry editor.
    auto* jobMenu = new JobPopupMenu(&window);
    jobMenu->setGeometry(410, 85, 140, 26);
    jobMenu->RefreshList(*doc->GetJobList());
    auto* overtime = new SearchableMenu(&window);
    overtime->setGeometry(410, 120, 140, 26);
    overtime->addItems({QStringLiteral("1.5"), QStringLiteral("2.0"), QStringLiteral("3.0")});
    overtime->SelectBySearch(QStringLiteral("2.0"));
    auto* jobButton = new HVNJobBevelButtonMenu(&window);
    jobButton->setGeometry(410, 155, 24, 22);
    for (const HVNJobPtr& job : jobs) {
        if (!job->Disabled) {
            jobButton->AddRow(job->Label);
        }
    }
    jobButton->SelectBySearch(QStringLiteral("roof"));

    window.show();
    window.activateWindow();
    cal->ShowMonth(5, 2024);
    list->setFocus();
    if (argc > 1) {
        QTimer::singleShot(QString::fromLocal8Bit(argv[1]).toInt(), &app, &QApplication::quit);
    }
    const int result = app.exec();
    doc->Close();
    return result;
}
