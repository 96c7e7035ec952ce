/*
 * Checks the document update dialog. ShouldUpdate must return true for Update and Return and false
 * for Cancel and Escape, and the window's controls must have fixed geometry, text and fonts.
 * DriveModal installs a handler for the ShowModal service. For each case the handler shows the
 * dialog non-modally, waits for it to become active, lets the case act on it with real input, and
 * records whether the dialog closed.
 */
#include "dialogs/DocumentUpdateWindow.h"
#include "platform/widgets/CanvasKit.h"
#include "platform/widgets/ModalWindows.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Shows the window as the desktop would, but not modally, lets `act` drive it with real key
// and mouse events, and notes whether that closed it.
class DriveModal
{
public:
    explicit DriveModal(std::function<void(DocumentUpdateWindow&)> act)
        : mSeam([this, act](QDialog& dialog, QWidget*) {
            dialog.show();
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            // The cast assumes that the only dialog shown through this service during ShouldUpdate
            // is the update window.
            auto& window = static_cast<DocumentUpdateWindow&>(dialog);
            act(window);
            // `closed` is recorded before the reject below, so a case that failed to close the
            // dialog still shows as not closed.
            closed = !dialog.isVisible();
            if (!closed) {
                dialog.reject();
            }
        })
    {
    }
    bool closed = false;

private:
    ScopedSeam<ShowModal::Service> mSeam;
};

TEST(DocumentUpdateWindow, ShouldUpdateAnswersTheChoice)
{
    const struct
    {
        const char* what;
        std::function<void(DocumentUpdateWindow&)> act;
        bool update;
    } cases[] = {
        {"Update",
         [](DocumentUpdateWindow& w) { QTest::mouseClick(w.PushButton1(), Qt::LeftButton); }, true},
        {"Cancel",
         [](DocumentUpdateWindow& w) { QTest::mouseClick(w.PushButton2(), Qt::LeftButton); },
         false},
        {"Return", [](DocumentUpdateWindow& w) { QTest::keyClick(&w, Qt::Key_Return); }, true},
        {"Return with the focus on Cancel",
         [](DocumentUpdateWindow& w) {
             // Even with the focus on Cancel, Return must answer Update.
             w.PushButton2()->setFocus();
             QTest::keyClick(w.PushButton2(), Qt::Key_Return);
         },
         true},
        {"Escape", [](DocumentUpdateWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // `drive` must live across the ShouldUpdate call, since its handler shows the dialog.
        DriveModal drive(c.act);
        EXPECT_EQ(DocumentUpdateWindow::ShouldUpdate(), c.update);
        EXPECT_TRUE(drive.closed);
    }
}

TEST(DocumentUpdateWindow, Layout)
{
    DocumentUpdateWindow window;
    EXPECT_EQ(window.windowTitle(), "Document Update");
    EXPECT_EQ(window.minimumSize(), QSize(400, 200));
    EXPECT_EQ(window.maximumSize(), QSize(400, 200));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // The answer starts as false.
    EXPECT_FALSE(window.mUpdate);

    const int system = CanvasKit::Font("System", 0).pointSize();
    const struct
    {
        const char* name;
        QWidget* control;
        QRect geometry;
        const char* text;
        int pointSize;
        bool bold;
    } controls[] = {
        {"PushButton1", window.PushButton1(), {300, 160, 80, 20}, "Update", system, false},
        {"PushButton2", window.PushButton2(), {208, 160, 80, 20}, "Cancel", system, false},
        {"Canvas1", window.Canvas1(), {20, 14, 32, 32}, "", system, false},
        {"StaticText1",
         window.StaticText1(),
         {64, 14, 316, 20},
         "New document format required.",
         system,
         true},
        {"StaticText2",
         window.StaticText2(),
         {64, 78, 310, 55},
         "The document can be opened, however it must be converted to our current version.  A "
         "backup copy of your document will be saved in the same folder, with a \"~\" before "
         "the file name.",
         CanvasKit::Font("SmallSystem", 0).pointSize(),
         false},
        {"StaticText3",
         window.StaticText3(),
         {64, 46, 310, 20},
         "Do you want to \"Update\" this file?",
         system,
         false},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.control->geometry(), c.geometry);
        EXPECT_TRUE(c.control->isEnabled());
        // Labels are compared only when the expected text is non-empty, so Canvas1's empty text
        // skips the check.
        if (auto* label = qobject_cast<QLabel*>(c.control); label && *c.text) {
            EXPECT_EQ(label->text(), c.text);
            EXPECT_EQ(label->font().pointSize(), c.pointSize);
            EXPECT_EQ(label->font().bold(), c.bold);
        }
        if (auto* button = qobject_cast<QPushButton*>(c.control)) {
            EXPECT_EQ(button->text(), c.text);
        }
    }
    EXPECT_TRUE(window.PushButton1()->isDefault());
    EXPECT_FALSE(window.Canvas1()->pixmap().isNull());
    EXPECT_TRUE(window.StaticText2()->wordWrap());
}

} // namespace
