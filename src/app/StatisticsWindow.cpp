/*
 * Keeps at most one statistics window, tracked by a guarded pointer that clears itself when the
 * window is deleted. The constructor attaches the shared menu bar, sizes and centres the window,
 * builds the controls and registers its menu handlers, in that order. Resizes of the content
 * widget reach eventFilter, which moves each control by how far the content area has grown beyond
 * 640 × 480. Closing the window deletes it, so the next Instance call builds a fresh one.
 */
#include "app/StatisticsWindow.h"

#include "app/BundlePictures.h"
#include "app/MainMenu.h"
#include "controls/KXGraphics.h"
#include "controls/KXToolbar.h"
#include "platform/widgets/CanvasKit.h"
#include "platform/widgets/WindowKit.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTextEdit>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A function-local static QPointer becomes null when the window is deleted, so Instance never
// hands out a dangling window.
QPointer<StatisticsWindow>& openWindow()
{
    static QPointer<StatisticsWindow> window;
    return window;
}

} // namespace

StatisticsWindow* StatisticsWindow::Instance()
{
    if (!openWindow()) {
        // The window has no parent; it is shown as soon as it is made.
        openWindow() = new StatisticsWindow();
        openWindow()->show();
    }
    return openWindow();
}

StatisticsWindow* StatisticsWindow::Existing()
{
    return openWindow();
}

StatisticsWindow::StatisticsWindow()
{
    // Closing deletes the window, and the destructor then clears openWindow.
    setAttribute(Qt::WA_DeleteOnClose);
    MainMenu::instance()->Attach(this);
    Layout();
    CreateControls();
    AddMenuHandlers();
}

StatisticsWindow::~StatisticsWindow()
{
    // Clears the slot only if it still names this window.
    if (openWindow() == this) {
        openWindow() = nullptr;
    }
}

void StatisticsWindow::Layout()
{
    setWindowTitle(QStringLiteral("Hourvane Statistics"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto* content = new QWidget(this);
    content->setMinimumSize(kWidth, kHeight);
    // This filter drives placeControls on every resize of the content area.
    content->installEventFilter(this);
    setCentralWidget(content);
    // The menu bar's height is added so that the content area itself gets 640 × 480; with a
    // 24-pixel menu bar the window becomes 640 × 504.
    resize(kWidth, kHeight + (menuWidget() ? menuWidget()->sizeHint().height() : 0));
    WindowKit::CentreOnScreen(this);
}

void StatisticsWindow::CreateControls()
{
    QWidget* content = centralWidget();

    mStatReportField = new QTextEdit(content);
    mStatReportField->setReadOnly(true);
    mStatReportField->setAcceptRichText(true);
    mStatReportField->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mStatReportField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mStatReportField->setLineWrapMode(QTextEdit::WidgetWidth);
    mStatReportField->setFont(CanvasKit::Font(QStringLiteral("System"), 0));
    // Black on white, whatever the desktop's colours.
    QPalette palette = mStatReportField->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    mStatReportField->setPalette(palette);
    mStatReportField->setPlainText(QStringLiteral("Welcome to the statistics engine"));

    // The toolbar takes no keyboard focus, so focus stays in the report area.
    mMainToolbar = new KXToolbar(content);
    mMainToolbar->setFocusPolicy(Qt::NoFocus);
    // Connected before open() is called below, so MainToolbar_Open runs when the toolbar raises
    // Open.
    connect(mMainToolbar, &KXToolbar::Open, this, &StatisticsWindow::MainToolbar_Open);

    mChasingArrows1 = new QProgressBar(content);
    mChasingArrows1->setRange(0, 0); // turns for as long as it shows
    mChasingArrows1->setTextVisible(false);
    mChasingArrows1->hide();

    mStaticText1 = new QLabel(QStringLiteral("Working..."), content);
    mStaticText1->setTextFormat(Qt::PlainText);
    mStaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mStaticText1->setFont(CanvasKit::Font(QStringLiteral("SmallSystem"), 0));
    mStaticText1->hide();

    // At the base size, wider and taller are both 0, so every control sits at its design position.
    placeControls(QSize(kWidth, kHeight));
    mMainToolbar->open();
}

void StatisticsWindow::MainToolbar_Open()
{
    auto item = std::make_shared<KXToolbarItem>();
    item->identifier = QStringLiteral("print");
    item->setIcon(KXGraphics::PictureAndMask(BundlePictures::PrintIcon()));
    item->Label = QStringLiteral("Print");
    item->HelpTag = QStringLiteral("Print report");
    mMainToolbar->AppendItem(item);
    mMainToolbar->SetupBorders(QStringLiteral("b"));
    mMainToolbar->setDisplayMode(1);
}

void StatisticsWindow::AddMenuHandlers()
{
    MenuHandlers& menus = MenuHandlers::Of(this);
    menus.AddMenuHandler(QStringLiteral("FileClose"), [this] { return FileClose_Action(); });
    // The handler ignores the window and enables FileClose alone.
    menus.EnableMenuItems = [](const MenuEnabler& enable) {
        enable(QStringLiteral("FileClose"), true);
    };
}

void StatisticsWindow::placeControls(const QSize& size)
{
    // The growth beyond the base size. For an 800 × 600 content area, wider is 160 and taller is
    // 120, so the report becomes 802 × 500 at (-1, 85) and the wheel moves to x = 777.
    const int wider = size.width() - kWidth;
    const int taller = size.height() - kHeight;
    mStatReportField->setGeometry(-1, 85, 642 + wider, 380 + taller); // all four edges
    mMainToolbar->setGeometry(0, 0, kWidth + wider, 60);              // left, right, top
    mChasingArrows1->setGeometry(617 + wider, 65, 16, 16);            // right, top
    mStaticText1->setGeometry(164 + wider, 64, 447, 16);              // right, top
}

bool StatisticsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed in Layout, before CreateControls runs, so a resize that arrives
    // before the controls exist is skipped.
    if (mStatReportField && watched == centralWidget() && event->type() == QEvent::Resize) {
        placeControls(centralWidget()->size());
    }
    return QMainWindow::eventFilter(watched, event);
}

bool StatisticsWindow::FileClose_Action()
{
    // Because of WA_DeleteOnClose, this also deletes the window.
    close();
    return true;
}
