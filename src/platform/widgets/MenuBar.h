#pragma once

#include "MenuHandlers.h"
#include "MenuItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QMainWindow;

// A menu bar of named items that every window of the program shows. The items are built once;
// each window given the bar (Attach) gets a bar of its own showing the same item objects, so
// an item's enabled state and shortcut are one.
//
// Handlers are bound to item names by their owners (MenuHandlers). A chosen item is carried
// out by the first handler found for its name on the focused widget, then by the platform's
// standard editing of the focused text (StandardEditing), then on the front window, then on
// the application object. The quit item needs no handler: it asks the platform to quit.
//
// Before a menu opens and before a shortcut is carried out, every item's enabled state is
// worked out afresh (Refresh).
class MenuBar : public QObject
{
    Q_OBJECT

public:
    explicit MenuBar(QObject* parent = nullptr);
    ~MenuBar() override;

    // Appends a menu, known by the name of its title item.
    MenuItem* AppendMenu(const QString& name, const QString& caption);
    // Appends an item at the end of the menu whose title has `menuName`; nullptr when there is
    // no such menu.
    MenuItem* AppendItem(const QString& menuName, MenuItem::Kind kind, const QString& name,
                         const QString& caption, bool autoEnable, const QString& shortcut);

    // The item, menu title or separator of that name; nullptr when the bar has none.
    MenuItem* Child(const QString& name) const;
    // The menus' title items, in order.
    QList<MenuItem*> Menus() const;
    // The items of one menu, in order.
    QList<MenuItem*> ItemsOf(const QString& menuName) const;

    // Gives the window a menu bar that shows these menus.
    void Attach(QMainWindow* window);

    // The application object: its handlers and enabling come after those of the focused
    // widget and the front window.
    void setApplication(QObject* application);
    QObject* application() const { return mApplication; }

    // Works out every item's enabled state afresh:
    //  1. An item with the auto-enable flag on is enabled when a handler for its name is
    //     bound on the focused widget, the front window or the application object (the quit
    //     item always); every other item starts disabled.
    //  2. The standard editing of the focused text enables the edit items it allows.
    //  3. The enabling handlers of the focused widget, the front window and the application
    //     object run, in this order.
    // Menu titles stay enabled, so the menus always open.
    void Refresh();
    // Carries out the item of that name as a choice of it would. Answers whether a handler
    // carried it out.
    bool Carry(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The owners asked, in order: the focused widget, the front window, the application.
    QList<QObject*> owners() const;
    void enable(const QString& name, bool enabled);

    struct Menu
    {
        MenuItem* title;
        QList<MenuItem*> items;
    };
    QList<Menu> mMenus;
    QPointer<QObject> mApplication;
};
