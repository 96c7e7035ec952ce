#include "AppTest.h"
#include "app/AboutWindow.h"
#include "app/KXAboutBoxKit.h"
#include "support/PaletteSupport.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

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

TEST_F(AppTest, AboutBoxTextsReadUnderALightAndADarkPalette)
{
    // The texts take the palette's text colour on the palette's window colour: black on the
    // light window as they always were, light on a dark one.
    const palettetest::ScopedAliasedFont aliased;
    for (const auto& p : palettetest::LightAndDarkPalettes()) {
        SCOPED_TRACE(p.name);
        const palettetest::ScopedApplicationPalette applied(p.palette);
        app->AppleAbout_Action();
        AboutWindow* about = KXAboutBoxKit::KXAboutBoxWindow();
        ASSERT_TRUE(about);
        const QImage shown = about->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QLabel* label :
             {about->StaticAppName(), about->StaticText1(), about->StaticCopyright()}) {
            SCOPED_TRACE(label->text().toStdString());
            palettetest::ExpectReadableText(
                shown.copy(QRect(label->mapTo(about, QPoint(0, 0)), label->size())),
                p.palette.color(QPalette::WindowText), p.palette.color(QPalette::Window));
        }
        closeAllWindows();
    }
}

TEST_F(AppTest, ClosingTheLastMainWindowQuitsAndClosesTheAboutBox)
{
    // The about box does not keep the program running, as message boxes do not: once the
    // last main window closes the run ends, and the about box closes with it.
    app->RaiseStartupEvents({});
    ASSERT_EQ(mainWindows().size(), 1);
    app->AppleAbout_Action();
    const QPointer<AboutWindow> about = KXAboutBoxKit::KXAboutBoxWindow();
    ASSERT_TRUE(about);

    QPointer<MainWindow> main = mainWindows().first();
    QTimer::singleShot(0, main, [main] { main->close(); });
    // Ends the loop with 1 should the run go on.
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stop.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    QGuiApplication::setQuitOnLastWindowClosed(false);

    EXPECT_FALSE(main);
    EXPECT_FALSE(about);
    EXPECT_EQ(KXAboutBoxKit::KXAboutBoxWindow(), nullptr);
    EXPECT_EQ(quitRequests, 0) << "the desktop's own quit, not a quit asked for by the program";
}

} // namespace
