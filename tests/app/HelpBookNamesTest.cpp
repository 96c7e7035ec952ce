// The help book names windows, menus, menu items, buttons and fields in double quotes, and
// nothing else. This test reads every such name from the shipped book and looks for it in the
// running program: the menu bar's captions, and the titles and control texts of every window
// the program shows when its menu items, toolbar items and buttons are used (each modal window
// is read as it is shown, then cancelled), and of the windows that nothing opens yet. So the
// book cannot drift from the program.
#include "AppTest.h"
#include "controls/KXToolbar.h"
#include "dialogs/JobDeleteWindow.h"
#include "dialogs/JobListWindow.h"
#include "dialogs/QuickEntryWindow.h"
#include "dialogs/TimeCardWindow.h"
#include "help/HTMLTag.h"
#include "platform/FileDialogs.h"
#include "platform/widgets/ModalWindows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// Names in the book of windows and controls that are still being built. Each must be found
// in the program once its window exists: then it leaves this list.
const QStringList kNamesStillToCome = {
};

QString withoutMnemonics(QString text)
{
    return text.replace("&&", QChar(1)).remove('&').replace(QChar(1), '&');
}

// Every name a window shows: its title and the texts of its controls (a label's also without
// its closing colon).
void collectNames(QWidget* window, QSet<QString>& names)
{
    names << window->windowTitle();
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            names << withoutMnemonics(button->text());
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = withoutMnemonics(label->text());
            names << text;
            if (text.endsWith(':')) {
                names << text.chopped(1);
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) {
                names << combo->itemText(i);
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                names << withoutMnemonics(tabs->tabText(i));
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            names << withoutMnemonics(group->title());
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            for (int i = 0; i < tree->headerItem()->columnCount(); ++i) {
                names << tree->headerItem()->text(i);
            }
        } else if (auto* toolbar = qobject_cast<KXToolbar*>(w)) {
            for (int64_t i = 0; i < toolbar->itemCount(); ++i) {
                names << toolbar->item(i)->Label;
            }
        }
    }
}

// The names of a window that the program has, read from a new one.
template<typename Window> void collectNamesOf(QSet<QString>& names)
{
    Window window;
    collectNames(&window, names);
}

// The names in double quotes in the titles and texts of the book's topics.
QSet<QString> namesInBook(const QString& book)
{
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    QSet<QString> names;
    const HTMLTagPtr tag = HTMLTag::Make(book);
    for (int64_t i = 0; i < tag->TagCount(QString()); ++i) {
        const HTMLTagPtr topic = tag->TagList(i);
        const QString text =
            topic->GetValue("title", QString()) + "\n" + topic->GetValue("text", QString());
        for (const QRegularExpressionMatch& m : quoted.globalMatch(text)) {
            names << m.captured(1);
        }
    }
    return names;
}

class HelpBookNamesTest : public AppTest
{
protected:
    // A data file with two jobs and an entry, so that every command has something to show.
    void makeDataFile()
    {
        QDir().mkpath(home() + "/Documents");
        auto doc = std::make_shared<HVNDocument>();
        ASSERT_TRUE(doc->Create(FolderItem(dataFile())));
        doc->Close();
        doc = std::make_shared<HVNDocument>();
        ASSERT_TRUE(doc->Open(FolderItem(dataFile())));
        int64_t firstJob = 0;
        for (const char* label : {"Garden", "Workshop"}) {
            auto job = doc->NewJob();
            job->Label = label;
            job->CalculateOvertime = true;
            ASSERT_TRUE(job->DoCommit());
            firstJob = firstJob ? firstJob : job->ID();
        }
        auto entry = doc->NewTimeCard();
        entry->Job = firstJob;
        ASSERT_TRUE(entry->DoCommit());
        doc->Close();
    }

    // Reads a modal window as it is shown, then leaves it with its "Cancel" button (or
    // closes it). From the job list it first opens the job deletion window.
    void readModal(QDialog& dialog)
    {
        dialog.show();
        QCoreApplication::processEvents();
        collectNames(&dialog, programNames);
        const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        auto button = [&](const QString& text) -> QPushButton* {
            for (QPushButton* b : buttons) {
                if (withoutMnemonics(b->text()) == text && b->isEnabled()) {
                    return b;
                }
            }
            return nullptr;
        };
        if (dialog.windowTitle() == "Job List") {
            if (QPushButton* remove = button("Delete")) {
                remove->click();
            }
        }
        if (QPushButton* cancel = button("Cancel")) {
            cancel->click();
        }
        if (dialog.isVisible()) {
            dialog.reject();
        }
    }

    void bringToFront(QWidget* window)
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }

    QSet<QString> programNames;
    ScopedSeam<ShowModal::Service> modalSeam{
        [this](QDialog& dialog, QWidget*) { readModal(dialog); }};
    ScopedSeam<Confirm::Service> confirmSeam{[](const Confirm::Question&) { return false; }};
    ScopedSeam<FileDialogs::SaveService> saveSeam{
        [](const FileDialogs::SaveRequest&) { return std::optional<FolderItem>(); }};
    ScopedSeam<FileDialogs::OpenService> openSeam{
        [](const FileDialogs::OpenRequest&) { return std::optional<FolderItem>(); }};
};

TEST_F(HelpBookNamesTest, EveryNameInTheBookIsInTheProgram)
{
    makeDataFile();
    app->RaiseStartupEvents({});
    ASSERT_EQ(mainWindows().size(), 1);
    QPointer<MainWindow> main = mainWindows()[0];

    MainMenu* bar = MainMenu::instance();
    for (MenuItem* title : bar->Menus()) {
        programNames << title->Caption();
        for (MenuItem* item : bar->ItemsOf(title->Name())) {
            programNames << item->Caption();
        }
    }
    // Every command of the menus but those that close the window or quit.
    for (MenuItem* title : bar->Menus()) {
        for (MenuItem* item : bar->ItemsOf(title->Name())) {
            if (item->kind() == MenuItem::Kind::Separator || item->kind() == MenuItem::Kind::Quit ||
                item->Name() == "FileClose") {
                continue;
            }
            ASSERT_TRUE(main);
            bringToFront(main);
            bar->Refresh();
            if (item->isEnabled()) {
                item->trigger();
            }
        }
    }
    // The toolbar's items and the window's buttons; then the timer started without its
    // window (Ctrl held), so that the running timer's controls show.
    ASSERT_TRUE(main);
    bringToFront(main);
    for (KXToolbar* toolbar : main->findChildren<KXToolbar*>()) {
        for (int64_t i = 0; i < toolbar->itemCount(); ++i) {
            toolbar->performSelector(toolbar->item(i)->identifier);
        }
    }
    for (QPushButton* button : main->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->isEnabled()) {
            button->click();
        }
    }
    collectNames(main, programNames);
    {
        ScopedSeam<Keyboard::Service> ctrl(
            [](Keyboard::Key key) { return key == Keyboard::CommandKey; });
        for (QPushButton* button : main->findChildren<QPushButton*>()) {
            if (button->text() == "Start Timer" && button->isEnabled()) {
                button->click();
            }
        }
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            collectNames(window, programNames);
        }
    }
    // Windows read as they are made too, whatever opens them.
    collectNamesOf<JobListWindow>(programNames);
    JobDeleteWindow* deletion = JobDeleteWindow::Instance();
    collectNames(deletion, programNames);
    deletion->PushButton2_Action();
    collectNamesOf<QuickEntryWindow>(programNames);
    collectNamesOf<TimeCardWindow>(programNames);

    QFile file(BrenvikKit::ResourcesFolder().Child("HelpBook.text").NativePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QSet<QString> inBook = namesInBook(QString::fromUtf8(file.readAll()));
    ASSERT_GT(inBook.size(), 50);
    for (const QString& name : inBook) {
        if (!programNames.contains(name)) {
            EXPECT_TRUE(kNamesStillToCome.contains(name))
                << "named in the help book but not found in the program: " << name.toStdString();
        }
    }
    for (const QString& name : kNamesStillToCome) {
        EXPECT_TRUE(inBook.contains(name))
            << "no longer named in the help book: " << name.toStdString();
        EXPECT_FALSE(programNames.contains(name))
            << "now found in the program; take it off the list of names still to come: "
            << name.toStdString();
    }
}

} // namespace
