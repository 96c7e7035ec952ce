#pragma once

// What the tests of the main window's commands share: answering confirmations, selecting rows,
// context clicks and choosing from the menus they open.

#include "MainWindowTest.h"
#include "support/ModalDriver.h"

#include "app/MainMenu.h"
#include "controls/HVNActionMenuItem.h"
#include "dialogs/TimeCardWindow.h"
#include "fields/KXAutoCompleteEditField.h"
#include "platform/SystemServices.h"
#include "platform/widgets/ModalWindows.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <vector>

// Answers every confirmation asked while it lives with `agree`, and keeps the questions.
class ConfirmAnswers
{
public:
    explicit ConfirmAnswers(bool agree)
        : mSeam([this, agree](const Confirm::Question& question) {
            asked.push_back(question);
            return agree;
        })
    {
    }

    std::vector<Confirm::Question> asked;

private:
    ScopedSeam<Confirm::Service> mSeam;
};

// Holds the Ctrl key (the Command key) down while it lives, as the keyboard's state reads.
class CtrlHeld
{
public:
    CtrlHeld() : mSeam([](Keyboard::Key key) { return key == Keyboard::CommandKey; }) {}

private:
    ScopedSeam<Keyboard::Service> mSeam;
};

class MainWindowCommandsTest : public MainWindowTest
{
protected:
    ~MainWindowCommandsTest() override { closeWindow(); }

    static Date at(int y, int mo, int d, int h = 0, int mi = 0) { return Date(y, mo, d, h, mi); }

    // The middle of a row of the time list, in its viewport's coordinates.
    QPoint rowCentre(int row) const
    {
        HVNTimeCardListBox* list = window->TimeList();
        return list->visualItemRect(list->topLevelItem(row)).center();
    }

    // Clicks a row of the time list.
    void selectRow(int row)
    {
        QTest::mouseClick(window->TimeList()->viewport(), Qt::LeftButton, {}, rowCentre(row));
    }

    // A context click as the desktop makes it: a right-button press and release, then the
    // context-menu request. Answers the menu it opened, or nullptr when none opened.
    static QMenu* contextClick(QWidget* target, QPoint pos)
    {
        QTest::mouseClick(target, Qt::RightButton, {}, pos);
        QContextMenuEvent request(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
        QApplication::sendEvent(target, &request);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    QMenu* contextClickRow(int row)
    {
        return contextClick(window->TimeList()->viewport(), rowCentre(row));
    }

    // The items of a menu as they read; "-" for a separator.
    static QStringList menuTexts(const QMenu* menu)
    {
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return texts;
    }

    // Chooses the item of that text with the mouse.
    static void choose(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                ASSERT_TRUE(action->isEnabled()) << text.toStdString();
                const QPoint centre = menu->actionGeometry(action).center();
                QTest::mouseMove(menu, centre);
                QTest::mouseClick(menu, Qt::LeftButton, {}, centre);
                return;
            }
        }
        FAIL() << "no item " << text.toStdString();
    }

    // The rows of the job filter.
    QStringList jobFilterRows() const
    {
        QStringList rows;
        for (int i = 0; i < window->JobMenu()->count(); ++i) {
            rows << window->JobMenu()->itemText(i);
        }
        return rows;
    }

    // The next entry editor shown: `check` looks at it, then, when `job` is given, the job
    // field is typed over with it, and the entry is recorded (else the editor is cancelled).
    void editorThen(bool record, const QString& job = QString(),
                    std::function<void(TimeCardWindow&)> check = {})
    {
        modal.then([record, job, check](QDialog& w) {
            auto* editor = qobject_cast<TimeCardWindow*>(&w);
            ASSERT_TRUE(editor) << "not the entry editor";
            if (check) {
                check(*editor);
            }
            if (!job.isEmpty()) {
                typeOver(editor->EditJob(), job);
            }
            QTest::mouseClick(record ? editor->RecordBtn() : editor->CancelBtn(), Qt::LeftButton);
        });
    }

    // Presses and releases the toolbar item of that identifier with the mouse.
    void clickToolbarItem(const QString& identifier)
    {
        KXToolbar* toolbar = window->MainToolbar();
        for (int64_t i = 0; i < toolbar->itemCount(); ++i) {
            const KXToolbarItem* item = toolbar->item(i);
            if (item->identifier == identifier) {
                const QPoint centre(int(item->Left + item->WidthForDisplayMode(1) / 2), 30);
                ASSERT_EQ(toolbar->FindToolAtPoint(centre.x(), centre.y()), i);
                QTest::mouseClick(toolbar, Qt::LeftButton, {}, centre);
                return;
            }
        }
        FAIL() << "no toolbar item " << identifier.toStdString();
    }

    // The entry of the selected row, as the document holds it.
    HVNTimeCardPtr selectedEntry() const
    {
        return window->document()->GetTimeCard(window->TimeList()->GetSelectedID());
    }

    // Drives the windows the commands show modally.
    ModalDriver modal;
};
