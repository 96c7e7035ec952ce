#pragma once

// Fixtures for the dialogs that write to the data file: a data file in a temporary folder, a
// shown stand-in for the main window, and a driver for the windows shown modally.

#include "platform/widgets/ModalWindows.h"
#include "support/DataFileTest.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <deque>
#include <functional>

// Activates a shown window and waits until the application knows it as its active window
// (the platform's window is active a little earlier), so that focus and keys go to it.
inline bool activate(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) &&
           QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// Drives the windows shown modally while it lives. Each one is shown over its parent as the
// desktop shows it, but not modally; the next driver in line works it with real key and mouse
// events; and the showing returns once the window has closed. A window with no driver left,
// or still open after its driver, is a test failure (and is hidden, so the test goes on).
class ModalDriver
{
public:
    using Driver = std::function<void(QDialog& window)>;

    ModalDriver()
        : mPrevious(ShowModal::Service::set(
              [this](QDialog& window, QWidget* parent) { show(window, parent); }))
    {
    }
    ~ModalDriver()
    {
        ShowModal::Service::set(std::move(mPrevious));
        EXPECT_TRUE(mDrivers.empty()) << mDrivers.size() << " driver(s) left unused";
    }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    void then(Driver driver) { mDrivers.push_back(std::move(driver)); }

    // The titles of the windows shown, in order.
    QStringList shown;

private:
    void show(QDialog& window, QWidget* parent)
    {
        shown << window.windowTitle();
        if (parent) {
            window.setParent(parent->window(), window.windowFlags());
        }
        QPointer<QDialog> guard(&window);
        window.show();
        EXPECT_TRUE(activate(&window));
        if (mDrivers.empty()) {
            ADD_FAILURE() << "no driver for " << window.windowTitle().toStdString();
        } else {
            Driver driver = std::move(mDrivers.front());
            mDrivers.pop_front();
            driver(window);
        }
        if (!QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 2000)) {
            ADD_FAILURE() << window.windowTitle().toStdString() << " is still open";
            guard->hide();
        }
    }

    std::deque<Driver> mDrivers;
    ShowModal::Service::Handler mPrevious;
};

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

    // Replaces the text of a focused text control by typing: everything selected, deleted,
    // then the keys.
    static void typeOver(QWidget* control, const QString& text)
    {
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(control, Qt::Key_Delete);
        QTest::keyClicks(control, text);
    }

    // The stored jobs and entries as a fresh document reads them: the document in use is
    // closed first.
    HVNDocumentPtr reread() { return reopen(doc); }

    QWidget mainWindow;
    HVNDocumentPtr doc;
    ModalDriver modal;
};
