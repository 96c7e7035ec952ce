#include "app/MainWindow.h"

#include "app/MainMenu.h"
#include "platform/widgets/WindowKit.h"

#include <QCloseEvent>
#include <QCoreApplication>

MainWindow::MainWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    MainMenu::instance()->Attach(this);
    WindowKit::SetUpFixedWindow(this, QStringLiteral("Hourvane"), 560, 650);
    AddMenuHandlers();
}

MainWindow::~MainWindow() = default;

void MainWindow::OpenFile(const HVNDocumentPtr& document)
{
    mDocument = document;
}

void MainWindow::AddMenuHandlers()
{
    MenuHandlers& menus = MenuHandlers::Of(this);
    menus.AddMenuHandler(QStringLiteral("EditDelete"), [this] { return EditDelete_Action(); });
    menus.AddMenuHandler(QStringLiteral("EditEditJobs"), [this] { return EditEditJobs_Action(); });
    menus.AddMenuHandler(QStringLiteral("FileClose"), [this] { return FileClose_Action(); });
    menus.AddMenuHandler(QStringLiteral("FileEnterNewTime"),
                         [this] { return FileEnterNewTime_Action(); });
    menus.AddMenuHandler(QStringLiteral("FileExport"), [this] { return FileExport_Action(); });
    menus.AddMenuHandler(QStringLiteral("FilePrint"), [this] { return FilePrint_Action(); });
    menus.AddMenuHandler(QStringLiteral("FileQuickEntry"),
                         [this] { return FileQuickEntry_Action(); });
    menus.EnableMenuItems = [this](const MenuEnabler& enable) { Event_EnableMenuItems(enable); };
}

void MainWindow::Event_EnableMenuItems(const MenuEnabler& enable)
{
    enable(QStringLiteral("FileEnterNewTime"), true);
    enable(QStringLiteral("EditEditJobs"), true);
    enable(QStringLiteral("FileExport"), true);
    enable(QStringLiteral("FilePrint"), true);
    // Delete is enabled by the time list's selection once the window lists entries.
}

// The entry, job and report commands come with the window's content; until then they do
// nothing and say so.
bool MainWindow::EditDelete_Action()
{
    return false;
}

bool MainWindow::EditEditJobs_Action()
{
    return false;
}

bool MainWindow::FileEnterNewTime_Action()
{
    return false;
}

bool MainWindow::FileExport_Action()
{
    return false;
}

bool MainWindow::FilePrint_Action()
{
    return false;
}

bool MainWindow::FileQuickEntry_Action()
{
    return false;
}

bool MainWindow::FileClose_Action()
{
    close();
    return true;
}

bool MainWindow::Event_CancelClose(bool)
{
    if (mDocument) {
        mDocument->Close();
        mDocument.reset();
    }
    return false;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (Event_CancelClose(QCoreApplication::closingDown())) {
        event->ignore();
        return;
    }
    event->accept();
}
