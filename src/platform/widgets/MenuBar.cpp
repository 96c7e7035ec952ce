/*
 * Keeps the program's menus as title items with their item lists, builds one QMenuBar per window
 * over those same actions, and sends choices and enabling to the MenuHandlers of the focused
 * widget, the front window and the application object. A choice fires the item's triggered signal,
 * which calls Carry with the item's name; Carry asks owners() in order and stops at the first
 * owner with a handler. Refresh works out every item's enabled state before a menu opens and on
 * each key press with Ctrl, Meta or Alt, which an application-wide event filter catches.
 */
#include "MenuBar.h"

#include "StandardEditing.h"
#include "platform/SystemServices.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

MenuBar::MenuBar(QObject* parent) : QObject(parent)
{
    // Sees every key that may be a shortcut before the shortcut is looked for.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // With no application object yet, the filter is not installed and shortcuts are not
        // preceded by a Refresh.
        app->installEventFilter(this);
    }
}

MenuBar::~MenuBar()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
}

MenuItem* MenuBar::AppendMenu(const QString& name, const QString& caption)
{
    // The bar is the parent of every title and item, so they all end with it; a title never
    // auto-enables.
    auto* title = new MenuItem(MenuItem::Kind::Title, name, caption, false, QString(), this);
    // Duplicate menu names are not refused; lookups by name find the menu appended first.
    mMenus.append(Menu{title, {}});
    return title;
}

MenuItem* MenuBar::AppendItem(const QString& menuName, MenuItem::Kind kind, const QString& name,
                              const QString& caption, bool autoEnable, const QString& shortcut)
{
    for (Menu& menu : mMenus) {
        if (menu.title->Name() == menuName) {
            auto* item = new MenuItem(kind, name, caption, autoEnable, shortcut, this);
            menu.items.append(item);
            // A choice calls Carry with the name captured here, so the handler bound to that name
            // runs, whichever item of that name was chosen.
            connect(item, &QAction::triggered, this, [this, name] { Carry(name); });
            return item;
        }
    }
    return nullptr;
}

MenuItem* MenuBar::Child(const QString& name) const
{
    for (const Menu& menu : mMenus) {
        // Menus are searched in order and each title before its items, so the first match wins
        // when names repeat.
        if (menu.title->Name() == name) {
            return menu.title;
        }
        for (MenuItem* item : menu.items) {
            if (item->Name() == name) {
                return item;
            }
        }
    }
    return nullptr;
}

QList<MenuItem*> MenuBar::Menus() const
{
    QList<MenuItem*> titles;
    for (const Menu& menu : mMenus) {
        titles.append(menu.title);
    }
    return titles;
}

QList<MenuItem*> MenuBar::ItemsOf(const QString& menuName) const
{
    for (const Menu& menu : mMenus) {
        if (menu.title->Name() == menuName) {
            return menu.items;
        }
    }
    return {};
}

void MenuBar::Attach(QMainWindow* window)
{
    // The QMenuBar and its QMenus belong to the window and end with it; the items stay owned by
    // this bar.
    auto* bar = new QMenuBar(window);
    for (const Menu& m : std::as_const(mMenus)) {
        QMenu* menu = bar->addMenu(m.title->Caption());
        menu->setObjectName(m.title->Name());
        for (MenuItem* item : m.items) {
            menu->addAction(item);
        }
        // Refresh runs just before each menu drops down, so its items show states worked out for
        // the current focus.
        connect(menu, &QMenu::aboutToShow, this, &MenuBar::Refresh);
    }
    window->setMenuBar(bar);
}

void MenuBar::setApplication(QObject* application)
{
    mApplication = application;
}

QList<QObject*> MenuBar::owners() const
{
    QList<QObject*> list;
    const auto add = [&list](QObject* owner) {
        // Null owners are skipped and duplicates dropped: a window that is both focused and
        // active, or is also the application object, is asked once.
        if (owner && !list.contains(owner)) {
            list.append(owner);
        }
    };
    add(QApplication::focusWidget());
    add(QApplication::activeWindow());
    add(mApplication.data());
    return list;
}

void MenuBar::enable(const QString& name, bool enabled)
{
    if (MenuItem* item = Child(name)) {
        item->setEnabled(enabled);
    }
}

void MenuBar::Refresh()
{
    const QList<QObject*> asked = owners();
    const auto bound = [&asked](const QString& name) {
        for (QObject* owner : asked) {
            const MenuHandlers* handlers = MenuHandlers::Find(owner);
            if (handlers && handlers->HasHandler(name)) {
                return true;
            }
        }
        return false;
    };
    for (const Menu& menu : std::as_const(mMenus)) {
        // Titles are re-enabled each time, so an enabling handler that turned a title off in one
        // refresh cannot keep its menu closed.
        menu.title->setEnabled(true);
        for (MenuItem* item : menu.items) {
            if (item->kind() == MenuItem::Kind::Separator) {
                // Separators are left untouched.
                continue;
            }
            const bool handled = item->kind() == MenuItem::Kind::Quit || bound(item->Name());
            // Example: an item with AutoEnable on whose name only the front window binds is
            // enabled; the same item with AutoEnable off is disabled here despite the handler, and
            // only an enabling handler below can turn it on.
            item->setEnabled(item->AutoEnable() && handled);
        }
    }
    const MenuEnabler enabler = [this](const QString& name, bool on) { enable(name, on); };
    // Later calls override earlier ones: the focused text's editing first, then each owner's
    // EnableMenuItems in owners() order, so the application object has the last word on any item
    // it sets.
    StandardEditing::EnableMenuItems(QApplication::focusWidget(), enabler);
    for (QObject* owner : asked) {
        const MenuHandlers* handlers = MenuHandlers::Find(owner);
        if (handlers && handlers->EnableMenuItems) {
            handlers->EnableMenuItems(enabler);
        }
    }
}

bool MenuBar::Carry(const QString& name)
{
    const MenuItem* item = Child(name);
    if (item && item->kind() == MenuItem::Kind::Quit) {
        // The quit item is handled before any owner is asked, so a handler bound to its name is
        // never run.
        Quit::Request(0);
        return true;
    }
    QWidget* focus = QApplication::focusWidget();
    const QList<QObject*> asked = owners();
    for (QObject* owner : asked) {
        const MenuHandlers* handlers = MenuHandlers::Find(owner);
        if (handlers && handlers->HasHandler(name)) {
            // The first owner with a binding decides the answer, even when its handler answers
            // false; later owners are not tried.
            return handlers->Carry(name);
        }
        // The focused text's own editing comes right after its handlers.
        if (owner == focus && StandardEditing::Carry(focus, name)) {
            return true;
        }
    }
    // False when no owner binds the name and the focused text does not know the item.
    return false;
}

bool MenuBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Refreshing here, before Qt matches the key to a shortcut, lets a shortcut fire only when
        // its item would be enabled in an open menu; keys without these modifiers skip the
        // refresh.
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) {
            Refresh();
        }
    }
    // The event is never consumed, so the key still reaches its widget or shortcut.
    return QObject::eventFilter(watched, event);
}
