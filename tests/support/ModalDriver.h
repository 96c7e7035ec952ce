#pragma once

// Driving the windows that the program shows modally, in widget tests: each is shown as the
// desktop shows it, but not modally, and worked with real key and mouse events.

#include "platform/widgets/ModalWindows.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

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

// Replaces the text of a text control by typing, as the user does: the control takes the
// focus, everything is selected and deleted, then the keys are typed.
inline void typeOver(QWidget* control, const QString& text)
{
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_Delete);
    QTest::keyClicks(control, text);
}
