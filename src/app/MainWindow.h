#pragma once

#include "app/DocumentWindow.h"
#include "platform/widgets/MenuHandlers.h"
#include "store/HVNDocument.h"

class QCloseEvent;

// The window of one open data file: 560 × 650, titled "Hourvane", with the application's menu
// bar. It holds the file's document from OpenFile until it closes, and closes the document as
// it closes. It is deleted once closed.
class MainWindow : public DocumentWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // Binds the opened document to the window. Called once, right after the window is made
    // and its documentFile set.
    void OpenFile(const HVNDocumentPtr& document);
    // The bound document; null before OpenFile and after the window has closed.
    HVNDocumentPtr document() const { return mDocument; }

    // The window's menu handlers, bound to the items of the same name; each answers true once
    // its command has run.
    bool EditDelete_Action();
    bool EditEditJobs_Action();
    bool FileClose_Action();
    bool FileEnterNewTime_Action();
    bool FileExport_Action();
    bool FilePrint_Action();
    bool FileQuickEntry_Action();

protected:
    // Closing: closes the document and lets the window close (answers false).
    bool Event_CancelClose(bool appQuitting);
    // Enables New Entry, Edit Jobs, Export and Print while the window is in front.
    void Event_EnableMenuItems(const MenuEnabler& enable);

    void closeEvent(QCloseEvent* event) override;

private:
    void AddMenuHandlers();

    HVNDocumentPtr mDocument;
};
