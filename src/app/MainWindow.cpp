// The main window: its toolbar, its activity and closing, and the menu commands it answers.
#include "app/MainWindow.h"

#include "app/BundlePictures.h"
#include "app/MainMenu.h"
#include "controls/HVNTimeCardListBox.h"
#include "controls/JobPopupMenu.h"
#include "controls/KXGraphics.h"
#include "controls/KXToolbar.h"
#include "platform/widgets/WindowKit.h"

#include <QCloseEvent>
#include <QCoreApplication>

MainWindow::MainWindow()
{
    // Qt deletes the window once a close is accepted, so any raw pointer to it is left dangling
    // after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    MainMenu::instance()->Attach(this);
    QWidget* content = WindowKit::SetUpFixedWindow(this, QStringLiteral("Hourvane"), 560, 650);
    // The controls come first: WireCommands and the menu handlers reach into mTimeList,
    // mCalendarView and the other control pointers, which stay null until CreateControls has run.
    CreateControls(content);
    WireCommands();
    AddMenuHandlers();
}

MainWindow::~MainWindow() = default;

// ---- The toolbar ------------------------------------------------------------------------

void MainWindow::MainToolbar_Open()
{
    // The toolbar's two items; MainToolbar_Action and MainToolbar_ValidateItem compare these
    // identifiers without regard to letter case.
    const struct
    {
        QString identifier;
        QImage picture;
        QString label;
        QString helpTag;
    } items[] = {
        {QStringLiteral("newtime"), BundlePictures::newTimePic(), QStringLiteral("New Time"),
         QStringLiteral("Create new time entry")},
        {QStringLiteral("print"), BundlePictures::PrintIcon(), QStringLiteral("Print"),
         QStringLiteral("Print visible items")},
    };
    for (const auto& row : items) {
        auto item = std::make_shared<KXToolbarItem>();
        item->identifier = row.identifier;
        // The bundle picture holds the image above its mask; PictureAndMask turns that into the
        // item's icon.
        item->setIcon(KXGraphics::PictureAndMask(row.picture));
        item->Label = row.label;
        item->HelpTag = row.helpTag;
        mMainToolbar->AppendItem(item);
    }
    mMainToolbar->SetupBorders(QStringLiteral("b"));
    mMainToolbar->setDisplayMode(1);
}

void MainWindow::MainToolbar_Action(KXToolbarItem* item)
{
    // "newtime" takes no date, so that one day selected in the calendar dates the entry.
    if (item && item->identifier.compare(QStringLiteral("newtime"), Qt::CaseInsensitive) == 0) {
        DoNewTime(mJobMenu->GetSelectedID(), std::nullopt);
    } else if (item &&
               item->identifier.compare(QStringLiteral("print"), Qt::CaseInsensitive) == 0) {
        DoPrintRange(false);
    }
    // Validation runs after every click, including a click on neither known item or a null item.
    mMainToolbar->validateItems();
}

bool MainWindow::MainToolbar_ValidateItem(const KXToolbarItem& item) const
{
    // Answers false for any identifier other than the two items added in MainToolbar_Open.
    return item.identifier.compare(QStringLiteral("newtime"), Qt::CaseInsensitive) == 0 ||
           item.identifier.compare(QStringLiteral("print"), Qt::CaseInsensitive) == 0;
}

// ---- The window's activity and closing ---------------------------------------------------

// Only the toolbar's own items follow the window's activity: the job filter and the view
// menu on the toolbar stay as they are.
void MainWindow::Event_Activate()
{
    mMainToolbar->setItemsEnabled(true);
    mMainToolbar->validateItems();
}

void MainWindow::Event_Deactivate()
{
    mMainToolbar->setItemsEnabled(false);
}

void MainWindow::changeEvent(QEvent* event)
{
    // The base handler runs first. Only ActivationChange is handled, and isActiveWindow then tells
    // whether the window came to the front or left it.
    DocumentWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            Event_Activate();
        } else {
            Event_Deactivate();
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // closingDown tells Event_CancelClose whether the whole application is ending. A true answer
    // keeps the window open by ignoring the event, which also keeps it from being deleted.
    if (Event_CancelClose(QCoreApplication::closingDown())) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- Menu commands --------------------------------------------------------------------------

void MainWindow::Event_EnableMenuItems(const MenuEnabler& enable)
{
    enable(QStringLiteral("FileEnterNewTime"), true);
    enable(QStringLiteral("EditEditJobs"), true);
    enable(QStringLiteral("FileExport"), true);
    enable(QStringLiteral("FilePrint"), true);
    // ListIndex answers -1 when no row of the list is selected, and Delete is then disabled.
    enable(QStringLiteral("EditDelete"), mTimeList->ListIndex() != -1);
}

bool MainWindow::FileExport_Action()
{
    // Export and Print share one report flow; true presets the dialog's export box.
    DoPrintRange(true);
    return true;
}

bool MainWindow::FilePrint_Action()
{
    DoPrintRange(false);
    return true;
}

bool MainWindow::FileClose_Action()
{
    // close() goes through closeEvent, so Event_CancelClose still runs and may keep the window
    // open; the handler answers true either way.
    close();
    return true;
}
