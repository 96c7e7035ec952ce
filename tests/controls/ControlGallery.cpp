// Shows each control of the kit in one window, set up as the program's windows place them, to
// be looked at (and screenshotted). Not a test: run it by hand. An argument in milliseconds
// closes it after that long.
#include "CalendarPlacement.h"
#include "controls/KXGraphics.h"
#include "controls/KXToolbar.h"
#include "controls/KXWhiteButton.h"
#include "controls/NSListBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QTimer>
#include <memory>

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

    auto* list = new NSListBox(&window);
    list->setGeometry(-1, 298, 562, 324);
    list->setColumnCount(6);
    list->setHeaderLabels({QStringLiteral("Job"), QStringLiteral("Date"), QStringLiteral("Begin"),
                           QStringLiteral("End"), QStringLiteral("Hours"), QStringLiteral("Pay")});
    list->setColumnWidths(QStringLiteral("1*,75,75,75,75,75"));
    list->setDefaultRowHeight(20);
    list->header()->setSectionsMovable(false);
    const char* const rows[][6] = {
        {"Garden", "5/13/24", "8:00 AM", "12:30 PM", "4.50", "$67.50"},
        {"Kitchen", "5/14/24", "9:15 AM", "5:00 PM", "7.75", "$116.25"},
        {"Roof", "5/15/24", "7:00 AM", "11:00 AM", "4.00", "$80.00"},
        {"<Unknown>", "5/16/24", "1:00 PM", "3:30 PM", "2.50", "$0.00"},
        {"Fence", "5/17/24", "8:30 AM", "4:30 PM", "8.00", "$120.00"},
    };
    for (const auto& row : rows) {
        QStringList texts;
        for (const char* text : row) {
            texts << QLatin1String(text);
        }
        list->addTopLevelItem(new QTreeWidgetItem(texts));
    }
    list->setCurrentItem(list->topLevelItem(1));

    window.show();
    window.activateWindow();
    cal->ShowMonth(5, 2024);
    list->setFocus();
    if (argc > 1) {
        QTimer::singleShot(QString::fromLocal8Bit(argv[1]).toInt(), &app, &QApplication::quit);
    }
    return app.exec();
}
