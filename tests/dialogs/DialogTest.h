#pragma once

// Fixtures for the dialogs that write to the data file: a data file in a temporary folder, a
// shown stand-in for the main window, and a driver for the windows shown modally.

#include "support/DataFileTest.h"
#include "support/ModalDriver.h"

#include <QTest>
#include <QWidget>

// A data file, a shown stand-in for the main window, and the modal driver.
class DialogTest : public DataFileTest
{
protected:
    void SetUp() override
    {
        mainWindow.setGeometry(100, 100, 560, 650);
        mainWindow.show();
        // Active before any window opens over it, so that its activation comes first.
        ASSERT_TRUE(activate(&mainWindow));
        doc = open();
        addRecords();
        messages.texts.clear();
    }

    // Stores what a suite's tests start from.
    virtual void addRecords() {}

    // Clicks a button (or any control) in its middle with the left button.
    static void click(QWidget* control)
    {
        ASSERT_TRUE(control->isVisible() && control->isEnabled());
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    }

    // The stored jobs and entries as a fresh document reads them: the document in use is
    // closed first.
    HVNDocumentPtr reread() { return reopen(doc); }

    QWidget mainWindow;
    HVNDocumentPtr doc;
    ModalDriver modal;
};
