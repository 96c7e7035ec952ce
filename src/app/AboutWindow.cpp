#include "app/AboutWindow.h"

#include "app/App.h"
#include "app/KXAboutBoxKit.h"
#include "app/MainMenu.h"
#include "platform/widgets/CanvasKit.h"
#include "platform/widgets/WindowKit.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>

namespace {

// Makes a centred, non-selectable label at fixed coordinates; the parent owns it and deletes it
// with itself.
QLabel* label(QWidget* parent, int left, int top, int width, int height, const QFont& font)
{
    auto* l = new QLabel(parent);
    l->setGeometry(left, top, width, height);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    l->setFont(font);
    // The text takes the palette's colour, as the window's background does, so it reads
    // under a light and a dark desktop theme alike.
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

} // namespace

AboutWindow::AboutWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The about box does not keep the program running: closing the last main window quits,
    // and the about box closes with it.
    setAttribute(Qt::WA_QuitOnClose, false);
    MainMenu::instance()->Attach(this);
    WindowKit::SetUpFixedWindow(this, QString(), 285, 179);
    CreateControls();
    AddMenuHandlers();
}

void AboutWindow::CreateControls()
{
    QWidget* content = centralWidget();
    const QFont system = CanvasKit::Font(QStringLiteral("System"), 0);
    const QFont small = CanvasKit::Font(QStringLiteral("SmallSystem"), 0);
    QFont bold = system;
    bold.setBold(true);

    // The name label starts bold, then StaticAppName_Open turns the bold off again, so it shows in
    // the regular system font.
    mStaticAppName = label(content, 20, 90, 245, 20, bold);
    mIconView = new QLabel(content);
    mIconView->setGeometry(110, 14, 64, 64);
    mIconView->setFocusPolicy(Qt::NoFocus);
    mIconView->setAttribute(Qt::WA_TranslucentBackground);
    mIconView->setScaledContents(true);
    mStaticCopyright = label(content, 0, 150, 285, 16, small);
    mStaticText1 = label(content, 20, 118, 245, 20, small);
    StaticAppName_Open();
    StaticText1_Open();
}

void AboutWindow::AddMenuHandlers()
{
    MenuHandlers& menus = MenuHandlers::Of(this);
    menus.AddMenuHandler(QStringLiteral("FileClose"), [this] { return FileClose_Action(); });
    menus.EnableMenuItems = [](const MenuEnabler& enable) {
        enable(QStringLiteral("FileClose"), true);
    };
}

void AboutWindow::StaticAppName_Open()
{
    QFont regular = mStaticAppName->font();
    regular.setBold(false);
    mStaticAppName->setFont(regular);
}

void AboutWindow::StaticText1_Open()
{
    const App* app = App::instance();
    // With no App instance the version line stays empty.
    if (!app) {
        return;
    }
    mStaticText1->setText(VersionLine(app->MajorVersion, app->MinorVersion, app->BugVersion,
                                      app->StageCode, app->NonReleaseVersion));
}

void AboutWindow::Setup(const QImage& icon, const QString& name, const QString& copyright)
{
    // The icon is drawn to fit the 64 × 64 view, whatever its own size.
    mIconView->setPixmap(QPixmap::fromImage(icon));
    mStaticAppName->setText(name);
    mStaticCopyright->setText(copyright);
    setWindowTitle(QStringLiteral("About ") + name);
}

QString AboutWindow::VersionLine(int major, int minor, int bug, int stage, int nonRelease)
{
    QString suffix;
    // Example: VersionLine(1, 8, 2, 2, 3) gives "1.8 (1.8.2b3)", and stage 3 leaves the suffix
    // empty, giving "1.8 (1.8.2)".
    switch (stage) {
    case 0:
        suffix = QStringLiteral("dr") + QString::number(nonRelease);
        break;
    case 1:
        suffix = QStringLiteral("a") + QString::number(nonRelease);
        break;
    case 2:
        suffix = QStringLiteral("b") + QString::number(nonRelease);
        break;
    default:
        break;
    }
    // %1 and %2 each appear twice; one arg call fills every place of its marker.
    return QStringLiteral("%1.%2 (%1.%2.%3%4)").arg(major).arg(minor).arg(bug).arg(suffix);
}

bool AboutWindow::FileClose_Action()
{
    // close() runs closeEvent, so the kit hears of this close too.
    close();
    return true;
}

void AboutWindow::closeEvent(QCloseEvent* event)
{
    // The kit is told first, while the window still exists; once accepted, WA_DeleteOnClose has it
    // deleted.
    KXAboutBoxKit::KXAboutWindowDidClose();
    event->accept();
}
