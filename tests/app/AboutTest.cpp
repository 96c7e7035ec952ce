#include "AppTest.h"
#include "app/AboutWindow.h"
#include "app/KXAboutBoxKit.h"

#include <QLabel>
#include <QPointer>

namespace {

TEST(AboutWindow, VersionLineByStage)
{
    const struct
    {
        int stage;
        const char* expected;
    } cases[] = {
        {0, "1.8 (1.8.2dr5)"}, {1, "1.8 (1.8.2a5)"}, {2, "1.8 (1.8.2b5)"},
        {3, "1.8 (1.8.2)"},    {7, "1.8 (1.8.2)"},   {-1, "1.8 (1.8.2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(AboutWindow::VersionLine(1, 8, 2, c.stage, 5), c.expected);
    }
    EXPECT_EQ(AboutWindow::VersionLine(2, 10, 0, 2, 3), "2.10 (2.10.0b3)");
}

TEST_F(AppTest, AboutBoxShowsIconNameVersionAndCopyright)
{
    EXPECT_TRUE(app->AppleAbout_Action());
    AboutWindow* about = KXAboutBoxKit::KXAboutBoxWindow();
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), "About Hourvane");
    EXPECT_EQ(about->centralWidget()->size(), QSize(285, 179));
    EXPECT_EQ(about->StaticAppName()->text(), "Hourvane");
    EXPECT_FALSE(about->StaticAppName()->font().bold());
    EXPECT_EQ(about->StaticText1()->text(), "1.8 (1.8.2)");
    EXPECT_EQ(about->StaticCopyright()->text(), App::kCopyright);
    EXPECT_LT(about->StaticCopyright()->font().pointSizeF(),
              about->StaticAppName()->font().pointSizeF());
    EXPECT_FALSE(about->IconView()->pixmap().isNull());
    EXPECT_EQ(about->IconView()->geometry(), QRect(110, 14, 64, 64));
}

TEST_F(AppTest, AtMostOneAboutBox)
{
    app->AppleAbout_Action();
    QPointer<AboutWindow> first = KXAboutBoxKit::KXAboutBoxWindow();
    ASSERT_TRUE(first);
    // Choosing About again shows the same window without setting it up again.
    first->StaticAppName()->setText("changed");
    first->showMinimized();
    app->AppleAbout_Action();
    EXPECT_EQ(KXAboutBoxKit::KXAboutBoxWindow(), first);
    EXPECT_EQ(first->StaticAppName()->text(), "changed");
    EXPECT_EQ(App::WindowCount(), 1);

    // Once closed, the next About makes a fresh one.
    first->close();
    EXPECT_EQ(KXAboutBoxKit::KXAboutBoxWindow(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    app->AppleAbout_Action();
    ASSERT_TRUE(KXAboutBoxKit::KXAboutBoxWindow());
    EXPECT_EQ(KXAboutBoxKit::KXAboutBoxWindow()->StaticAppName()->text(), "Hourvane");
}

} // namespace
