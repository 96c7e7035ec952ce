/*
 * Builds and runs the single help window. Instance creates the window on first request, stores it
 * in a function-local guarded pointer and opens it; opening parses the help book's text into tags
 * and fills the topic list. Choosing a row calls TopicList_Change, which takes the tag at the same
 * index in mTopic and shows its "text" attribute. The window deletes itself on close and the
 * guarded pointer then empties, so the next Instance call builds a new window and parses the book
 * again.
 */
#include "HelpWindow.h"

#include "HelpBook.h"
#include "platform/SystemServices.h"
#include "platform/widgets/CanvasKit.h"
#include "platform/widgets/WindowKit.h"

#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace {

// Holds the one open window. QPointer empties itself when the widget is destroyed, so a closed and
// deleted window is never handed out.
QPointer<HelpWindow>& openWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

QLabel* makeLabel(QWidget* parent, const QRect& where, const QString& text, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    // Plain-text format keeps a label from reading markup in its text.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont font = CanvasKit::Font(QStringLiteral("System"), 0);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

const QString HelpWindow::kHomePage = QStringLiteral("https://brenvik.example/");

HelpWindow* HelpWindow::Instance()
{
    // The pointer is stored before Event_Open runs, so Existing already returns the window while
    // it opens.
    if (!openWindow()) {
        auto* window = new HelpWindow();
        openWindow() = window;
        window->Event_Open();
    }
    return openWindow();
}

HelpWindow* HelpWindow::Existing()
{
    return openWindow();
}

HelpWindow::HelpWindow()
{
    // Closing deletes the window; this runs the destructor below and empties the slot in
    // openWindow.
    setAttribute(Qt::WA_DeleteOnClose);
    // A tool window floats above the program's other windows; it does not keep the program
    // running once the last main window has closed.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Help Window"));
    // The controls are placed at fixed coordinates inside this 550 × 300 area, with no layout.
    setFixedSize(550, 300);
    WindowKit::CentreOnScreen(this);
    CreateControls();
    // QKeySequence::Close is the platform's close shortcut. Because of WA_DeleteOnClose, closing
    // this way also deletes the window.
    auto* close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

HelpWindow::~HelpWindow()
{
    // QPointer empties itself only when the QObject base is destroyed, which happens after this
    // body. Clearing the slot here makes Existing return nullptr from this point on.
    if (openWindow() == this) {
        openWindow() = nullptr;
    }
}

void HelpWindow::CreateControls()
{
    const QFont small = CanvasKit::Font(QStringLiteral("SmallSystem"), 0);

    mTopicList = new QListWidget(this);
    mTopicList->setGeometry(10, 29, 197, 179);
    mTopicList->setFont(small);
    mTopicList->setSelectionMode(QAbstractItemView::SingleSelection);
    mTopicList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mTopicList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTopicList->setTextElideMode(Qt::ElideRight);
    // Every selection change refreshes the text pane, including the one made by setCurrentRow in
    // LoadHelp.
    connect(mTopicList, &QListWidget::itemSelectionChanged, this, &HelpWindow::TopicList_Change);

    mMainText = new QPlainTextEdit(this);
    mMainText->setGeometry(219, 29, 321, 179);
    mMainText->setFont(small);
    mMainText->setReadOnly(true);
    // Tab moves focus instead of being typed. With the tab order set below, focus cycles from the
    // list to the text and then to the button.
    mMainText->setTabChangesFocus(true);
    mMainText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mMainText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mMainText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Black on white, whatever the desktop's colours.
    QPalette palette = mMainText->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    mMainText->setPalette(palette);

    mStaticText1 =
        makeLabel(this, QRect(10, 7, 530, 20), QStringLiteral("Choose a topic below"), true);
    mStaticText2 = makeLabel(this, QRect(10, 220, 530, 20),
                             QStringLiteral("Need more help?  Or want to provide feedback!"), true);
    mStaticText3 = makeLabel(this, QRect(32, 252, 225, 20),
                             QStringLiteral("Visit our web site to contact us:"), false);

    mPushButton1 = new QPushButton(QStringLiteral("Web Site"), this);
    mPushButton1->setGeometry(246, 252, 133, 20);
    // The button is not a default button, so pressing Return in the list or the text does not open
    // the web page.
    mPushButton1->setAutoDefault(false);
    mPushButton1->setDefault(false);
    connect(mPushButton1, &QPushButton::clicked, this, &HelpWindow::PushButton1_Action);

    setTabOrder(mTopicList, mMainText);
    setTabOrder(mMainText, mPushButton1);
}

void HelpWindow::Event_Open()
{
    // The book is loaded before show, so the window appears with its first topic already chosen.
    LoadHelp();
    show();
}

void HelpWindow::Show()
{
    // Clears only the minimised bit and keeps any other window state, so a minimised window is
    // restored before it is raised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void HelpWindow::LoadHelp()
{
    // A fresh parser on every load, so no tags from an earlier load remain.
    mHelpBook = HTMLTag::Make();
    mHelpBook->ParseDocument(HelpBook::Text());
    mTopic.clear();
    mTopicList->clear();
    // mTopic and the list rows are filled in the same order, so row n of the list is mTopic[n].
    // TopicList_Change depends on this.
    const int64_t count = mHelpBook->TagCount(QString());
    for (int64_t i = 0; i < count; ++i) {
        const HTMLTagPtr topic = mHelpBook->TagList(i);
        mTopic.push_back(topic);
        mTopicList->addItem(topic->GetValue(QStringLiteral("title"), QString()));
    }
    // A book with no tags leaves no row selected.
    if (mTopicList->count() > 0) {
        mTopicList->setCurrentRow(0);
    }
}

int HelpWindow::ListIndex() const
{
    const QList<QListWidgetItem*> selected = mTopicList->selectedItems();
    // Only the selected item counts, not the current item, so a current but unselected row gives
    // -1.
    return selected.isEmpty() ? -1 : mTopicList->row(selected.first());
}

void HelpWindow::TopicList_Change()
{
    const int row = ListIndex();
    // Covers the case where no row is selected (-1) or a row has no matching topic; the pane is
    // then emptied.
    if (row < 0 || row >= static_cast<int>(mTopic.size())) {
        mMainText->clear();
        return;
    }
    QString text = mTopic[static_cast<size_t>(row)]->GetValue(QStringLiteral("text"), QString());
    // Carriage returns become line feeds, so a text with CR line ends shows separate lines. A CR
    // LF pair becomes two line breaks.
    text.replace(QChar(13), QChar(u'\n'));
    mMainText->setPlainText(text);
}

void HelpWindow::PushButton1_Action()
{
    OpenURL::Show(kHomePage);
}
