/*
 * Checks the help window and the help book it lists. The fixture builds a temporary program folder
 * with a "bin" folder and a resources folder beside it, points the application folder at "bin",
 * and writes the book there as "HelpBook.text". The shipped-book test reads the program's own book
 * instead. HelpBook reads the book at most once per run, so ResetForNewRun must come before a
 * newly written book can take effect. Page opening goes through a seam, so the web-site button is
 * checked without starting a browser.
 */
#include "help/HelpWindow.h"
#include "help/HelpBook.h"
#include "platform/BrenvikKit.h"
#include "platform/SystemServices.h"
#include "platform/widgets/CanvasKit.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The program lies in a folder of its own, with an installed resources folder beside it that
// holds the help book the test writes (or none).
class HelpWindowTest : public ::testing::Test
{
protected:
    // The resources folder exists before the application folder is set. The once-per-run state is
    // cleared, so each test starts with no book read.
    HelpWindowTest()
    {
        QDir().mkpath(root.path() + "/bin");
        QDir().mkpath(resources());
        BrenvikKit::setApplicationFolder(FolderItem(root.path() + "/bin"));
        HelpBook::ResetForNewRun();
    }
    // Any open window is closed and destroyed before the state is reset, so neither a window nor a
    // read book carries into the next test. The application folder is cleared last.
    ~HelpWindowTest() override
    {
        closeHelp();
        HelpBook::ResetForNewRun();
        BrenvikKit::setApplicationFolder(FolderItem());
    }

    QString resources() const { return root.path() + "/share/hourvane"; }
    // This file is read only if no book has been read yet in this run. Writing it after a window
    // has opened changes nothing until ResetForNewRun.
    void writeBook(const QString& text) const
    {
        testfile::write(resources() + "/HelpBook.text", text.toUtf8());
    }
    // Closing is expected to delete the window later. Sending the deferred deletes now finishes
    // that, so Existing() is null and the next Instance() builds a new window.
    static void closeHelp()
    {
        if (HelpWindow* window = HelpWindow::Existing()) {
            window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStringList rows(const HelpWindow& window)
    {
        QStringList found;
        for (int i = 0; i < window.TopicList()->count(); ++i) {
            found << window.TopicList()->item(i)->text();
        }
        return found;
    }
    static QString shown(const HelpWindow& window) { return window.MainText()->toPlainText(); }
    // The click goes to the list's viewport at the row's centre, as a user's click would. With
    // Ctrl as the modifier it toggles a chosen row off.
    static void clickRow(HelpWindow& window, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QListWidget* list = window.TopicList();
        const QRect where = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, where.center());
    }

    QTemporaryDir root;
    QStringList openedPages;
    // It is declared after openedPages, so the list exists when the seam starts appending to it.
    // Opening a page is replaced by recording its URL.
    ScopedSeam<OpenURL::Service> urlSeam{[this](const QString& url) { openedPages << url; }};
};

// The book that ships with the program, read from the program's resources folder.
TEST(ShippedHelpBook, EveryTopicHasATitleAndAText)
{
    // There is no fixture here. Resetting first makes this read the first one of the run, from the
    // program's resources folder.
    HelpBook::ResetForNewRun();
    const QString book = HelpBook::Text();
    ASSERT_FALSE(book.isEmpty());
    // One tag for the book, one per topic, and nothing else that reading would list.
    const int tags = book.count('<');
    EXPECT_EQ(book.count('>'), tags);

    QStringList openedPages;
    ScopedSeam<OpenURL::Service> urlSeam{[&](const QString& url) { openedPages << url; }};
    HelpWindow* window = HelpWindow::Instance();
    const int topics = window->TopicList()->count();
    EXPECT_EQ(topics, tags - 1);
    EXPECT_GE(topics, 13);
    EXPECT_EQ(window->ListIndex(), 0);
    QSet<QString> titles;
    for (int row = 0; row < topics; ++row) {
        SCOPED_TRACE(row);
        // Choosing a row shows its topic's text, which must be long, fully decoded and free of
        // mark-up.
        window->TopicList()->setCurrentRow(row);
        const QString title = window->TopicList()->item(row)->text();
        EXPECT_FALSE(title.trimmed().isEmpty());
        EXPECT_FALSE(titles.contains(title));
        titles << title;
        const QString text = window->MainText()->toPlainText();
        EXPECT_GT(text.size(), 200) << title.toStdString();
        // Escapes are all decoded; no mark-up is left in the text.
        EXPECT_FALSE(QRegularExpression("%(13|34|60|62)").match(text).hasMatch());
        EXPECT_FALSE(text.contains('<'));
    }
    QTest::mouseClick(window->PushButton1(), Qt::LeftButton);
    EXPECT_EQ(openedPages, QStringList{"https://brenvik.example/"});
    // The cleanup a fixture would do: destroy the window and clear the run's book.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    HelpBook::ResetForNewRun();
}

// "%34" decodes to a quote, and both "%13" and a raw carriage return become line breaks. A book
// that begins with a topic uses that topic as the book tag, so only the rest are listed. A comment
// lists as a row with an empty title. With no topics nothing is chosen and the index is -1.
TEST_F(HelpWindowTest, TopicsOfTheBook)
{
    const struct
    {
        const char* what;
        const char* book;
        QStringList rows;
        const char* firstText;
    } cases[] = {
        {"two topics",
         "<book>\n<topic title=\"A\" text=\"About A\">\n<topic title=\"B\" text=\"b\">",
         {"A", "B"},
         "About A"},
        {"escapes",
         "<book><t title=\"Say %34hi%34\" text=\"one%13%13two\">",
         {"Say \"hi\""},
         "one\n\ntwo"},
        {"raw carriage return and line feed",
         "<book><t title=\"x\" text=\"a\rb\nc\">",
         {"x"},
         "a\nb\nc"},
        {"no title, no text", "<book><t><t title=\"B\">", {"", "B"}, ""},
        {"closing tags", "<book><t title=\"A\"></t></book><t title=\"B\"></t>", {"A", "B"}, ""},
        {"begins with a topic", "<t title=\"A\"><t title=\"B\" text=\"b\">", {"B"}, "b"},
        {"a comment", "<book><!-- note --><t title=\"A\">", {"", "A"}, ""},
        {"mark-up in the text is shown",
         "<book><t title=\"A\" text=\"%60b%62bold%60/b%62\">",
         {"A"},
         "<b>bold</b>"},
        {"only the book tag", "<book title=\"Help\">", {}, ""},
        {"no tags", "Just words.", {}, ""},
        {"empty", "", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset is needed for each case, or the first case's book would be shown in every
        // case.
        HelpBook::ResetForNewRun();
        writeBook(QString::fromUtf8(c.book));
        HelpWindow* window = HelpWindow::Instance();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(rows(*window), c.rows);
        EXPECT_EQ(window->ListIndex(), c.rows.isEmpty() ? -1 : 0);
        EXPECT_EQ(shown(*window), QString::fromUtf8(c.firstText));
        closeHelp();
    }
}

TEST_F(HelpWindowTest, ChoosingAndClearingTopics)
{
    writeBook("<book><t title=\"A\" text=\"a\"><t title=\"B\" text=\"b\"><t title=\"C\">");
    HelpWindow* window = HelpWindow::Instance();
    // The clicks need the window on screen, so the test waits for it to be exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    clickRow(*window, 1);
    EXPECT_EQ(window->ListIndex(), 1);
    EXPECT_EQ(shown(*window), "b");
    // Ctrl+click clears the selection, and with it the text.
    clickRow(*window, 1, Qt::ControlModifier);
    EXPECT_EQ(window->ListIndex(), -1);
    EXPECT_EQ(shown(*window), "");
    clickRow(*window, 0);
    EXPECT_EQ(shown(*window), "a");
    // Topic C has no text, so choosing it empties the text.
    clickRow(*window, 2);
    EXPECT_EQ(shown(*window), "");
    // The keyboard moves through the topics too.
    window->TopicList()->setFocus();
    // From row 2, Up moves to row 1 and shows "b".
    QTest::keyClick(window->TopicList(), Qt::Key_Up);
    EXPECT_EQ(shown(*window), "b");
}

TEST_F(HelpWindowTest, TheBookIsReadOncePerRun)
{
    // No book: an empty window, and the book is not looked for again in this run.
    {
        HelpWindow* window = HelpWindow::Instance();
        EXPECT_EQ(window->TopicList()->count(), 0);
        EXPECT_EQ(window->ListIndex(), -1);
        EXPECT_EQ(shown(*window), "");
        closeHelp();
    }
    // Writing the book now changes nothing, because the missing book already counted as this run's
    // read.
    writeBook("<book><t title=\"A\">");
    EXPECT_EQ(HelpWindow::Instance()->TopicList()->count(), 0);
    closeHelp();

    // A new run reads it; a book changed later in the run is not read again.
    HelpBook::ResetForNewRun();
    EXPECT_EQ(rows(*HelpWindow::Instance()), QStringList{"A"});
    closeHelp();
    writeBook("<book><t title=\"Changed\">");
    // The window was destroyed and rebuilt, yet it still lists "A". The book read earlier is kept
    // across windows within a run.
    EXPECT_EQ(rows(*HelpWindow::Instance()), QStringList{"A"});
}

TEST_F(HelpWindowTest, ABookThatIsNotAFileIsNotRead)
{
    // A folder, or a pipe that would never end, in place of the book: an empty window at once.
    QDir().mkpath(resources() + "/HelpBook.text");
    EXPECT_EQ(HelpWindow::Instance()->TopicList()->count(), 0);
    closeHelp();
    QDir(resources() + "/HelpBook.text").removeRecursively();
    // The folder attempt already used this run's read, so the reset lets the pipe be tried.
    HelpBook::ResetForNewRun();
    // The pipe has no writer, and reading it would wait without end. An empty list right away
    // means it was not read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(resources() + "/HelpBook.text").constData(), 0600), 0);
    EXPECT_EQ(HelpWindow::Instance()->TopicList()->count(), 0);
}

// Instance and Existing both return the one window. Ctrl+W closes it, and once the deferred
// deletes run the QPointer is null. A later Instance shows a new window that still lists the book
// read before.
TEST_F(HelpWindowTest, OneWindowAtMostAndClosingEndsIt)
{
    writeBook("<book><t title=\"A\">");
    QPointer<HelpWindow> first = HelpWindow::Instance();
    EXPECT_EQ(HelpWindow::Instance(), first.data());
    EXPECT_EQ(HelpWindow::Existing(), first.data());
    first->activateWindow();
    // The key click is sent only once the window is active, so it is handled as a user's
    // keystroke.
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));
    QTest::keyClick(first, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_EQ(HelpWindow::Existing(), nullptr);
    HelpWindow* second = HelpWindow::Instance();
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(rows(*second), QStringList{"A"});
}

// The seam records the page instead of opening it, so exactly one URL is expected.
TEST_F(HelpWindowTest, WebSiteOpensTheHomePage)
{
    HelpWindow* window = HelpWindow::Instance();
    QTest::mouseClick(window->PushButton1(), Qt::LeftButton);
    EXPECT_EQ(openedPages, QStringList{"https://brenvik.example/"});
}

// Minimum and maximum size are both 550 by 300, with no maximize button. The expected point sizes
// are taken from CanvasKit's "System" and "SmallSystem" fonts.
TEST_F(HelpWindowTest, Layout)
{
    HelpWindow* window = HelpWindow::Instance();
    EXPECT_EQ(window->windowTitle(), "Help Window");
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_EQ(window->minimumSize(), QSize(550, 300));
    EXPECT_EQ(window->maximumSize(), QSize(550, 300));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    const int system = CanvasKit::Font("System", 0).pointSize();
    const int small = CanvasKit::Font("SmallSystem", 0).pointSize();
    const struct
    {
        const char* name;
        QWidget* control;
        QRect geometry;
        int pointSize;
        bool bold;
        const char* text;
    } controls[] = {
        {"TopicList", window->TopicList(), {10, 29, 197, 179}, small, false, ""},
        {"MainText", window->MainText(), {219, 29, 321, 179}, small, false, ""},
        {"StaticText1",
         window->StaticText1(),
         {10, 7, 530, 20},
         system,
         true,
         "Choose a topic below"},
        {"StaticText2",
         window->StaticText2(),
         {10, 220, 530, 20},
         system,
         true,
         "Need more help?  Or want to provide feedback!"},
        {"StaticText3",
         window->StaticText3(),
         {32, 252, 225, 20},
         system,
         false,
         "Visit our web site to contact us:"},
        {"PushButton1", window->PushButton1(), {246, 252, 133, 20}, system, false, "Web Site"},
    };
    // Text is compared only for labels; the button's text is checked separately below.
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.control->geometry(), c.geometry);
        EXPECT_EQ(c.control->font().pointSize(), c.pointSize);
        EXPECT_EQ(c.control->font().bold(), c.bold);
        if (auto* label = qobject_cast<QLabel*>(c.control)) {
            EXPECT_EQ(label->text(), c.text);
        }
    }
    EXPECT_EQ(window->PushButton1()->text(), "Web Site");
    EXPECT_FALSE(window->PushButton1()->isDefault());
    EXPECT_TRUE(window->MainText()->isReadOnly());
    EXPECT_EQ(window->MainText()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(window->MainText()->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(window->MainText()->palette().color(QPalette::Text), QColor(Qt::black));

    // Tab goes from the list to the text to the button.
    window->activateWindow();
    // Tab only moves focus in an active window, so the test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->TopicList()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->MainText());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->PushButton1());
}

} // namespace
