/*
 * Checks that the statistics window is one shared, visible instance: Instance returns the same
 * window each time. It also checks the window's fixed 640 x 480 content, its hidden busy wheel and
 * label, and its single disabled print item on the toolbar. Then it checks that the children
 * follow a resize, and that Ctrl+W deletes the window so Existing turns null and Instance builds a
 * new one.
 */
#include "app/StatisticsWindow.h"
#include "AppTest.h"
#include "controls/KXToolbar.h"
#include "platform/widgets/CanvasKit.h"

#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QTextEdit>

namespace {

TEST_F(AppTest, StatisticsWindowLayoutFollowsItsSize)
{
    StatisticsWindow* window = StatisticsWindow::Instance();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(StatisticsWindow::Instance(), window);
    EXPECT_EQ(window->windowTitle(), "Hourvane Statistics");
    EXPECT_EQ(window->menuBar()->actions().size(), 3);
    EXPECT_EQ(window->centralWidget()->size(), QSize(640, 480));
    EXPECT_EQ(window->centralWidget()->minimumSize(), QSize(640, 480));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    EXPECT_EQ(window->StatReportField()->toPlainText(), "Welcome to the statistics engine");
    EXPECT_TRUE(window->StatReportField()->isReadOnly());
    EXPECT_FALSE(window->ChasingArrows1()->isVisible());
    EXPECT_FALSE(window->StaticText1()->isVisible());
    EXPECT_EQ(window->StaticText1()->text(), "Working...");
    EXPECT_EQ(window->StaticText1()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(window->StaticText1()->font().pointSize(),
              CanvasKit::Font("SmallSystem", 0).pointSize());

    KXToolbar* toolbar = window->MainToolbar();
    ASSERT_EQ(toolbar->itemCount(), 1);
    EXPECT_EQ(toolbar->item(0)->identifier, "print");
    EXPECT_EQ(toolbar->item(0)->Label, "Print");
    EXPECT_EQ(toolbar->item(0)->HelpTag, "Print report");
    EXPECT_FALSE(toolbar->item(0)->Icon().isNull());
    EXPECT_FALSE(toolbar->item(0)->Enabled);
    EXPECT_EQ(toolbar->DisplayMode(), 1);

    // The toolbar keeps the full width, the report fills the rest, the hidden wheel and label
    // keep their distance from the right edge.
    const int menu = window->height() - window->centralWidget()->height();
    for (const QSize size : {QSize(640, 480), QSize(900, 700), QSize(640, 480)}) {
        SCOPED_TRACE(QString("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        // The menu bar's height is added so that the central widget, not the whole window, gets
        // the target size; the last size returns to 640 x 480 to show the layout shrinks back.
        window->resize(size.width(), size.height() + menu);
        QCoreApplication::processEvents();
        ASSERT_EQ(window->centralWidget()->size(), size);
        const int wider = size.width() - 640;
        const int taller = size.height() - 480;
        // Each child grows or moves by the gain over 640 x 480: at 900 x 700, wider is 260 and
        // taller is 220, so the report is 902 x 600 and the wheel sits at x 877.
        EXPECT_EQ(window->StatReportField()->geometry(), QRect(-1, 85, 642 + wider, 380 + taller));
        EXPECT_EQ(toolbar->geometry(), QRect(0, 0, 640 + wider, 60));
        EXPECT_EQ(window->ChasingArrows1()->geometry(), QRect(617 + wider, 65, 16, 16));
        EXPECT_EQ(window->StaticText1()->geometry(), QRect(164 + wider, 64, 447, 16));
    }

    // Closing ends it; the next request makes a new one.
    QPointer<StatisticsWindow> first = window;
    window->activateWindow();
    // The key click only takes effect once the window is active, so the wait must come first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    // The closed window's deletion is posted, so flushing deferred deletes here is what turns the
    // QPointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_EQ(StatisticsWindow::Existing(), nullptr);
    EXPECT_TRUE(StatisticsWindow::Instance()->isVisible());
}

} // namespace
