/*
 * Keeps, for each owner object, a hash from item names to handlers in a child of that owner, which
 * MenuBar finds with Find and asks through HasHandler and Carry.
 */
#include "MenuHandlers.h"

MenuHandlers::MenuHandlers(QObject* owner) : QObject(owner)
{
}

MenuHandlers& MenuHandlers::Of(QObject* owner)
{
    if (MenuHandlers* found = Find(owner)) {
        return *found;
    }
    // The constructor is private, so Of is the only way to make handlers, and each owner gets them
    // as its child.
    return *new MenuHandlers(owner);
}

MenuHandlers* MenuHandlers::Find(const QObject* owner)
{
    if (!owner) {
        return nullptr;
    }
    // Only direct children count, so a window does not pick up the handlers of a text field inside
    // it.
    return owner->findChild<MenuHandlers*>(QString(), Qt::FindDirectChildrenOnly);
}

void MenuHandlers::AddMenuHandler(const QString& itemName, Handler handler)
{
    mHandlers.insert(itemName, std::move(handler));
}

bool MenuHandlers::HasHandler(const QString& itemName) const
{
    return mHandlers.contains(itemName);
}

bool MenuHandlers::Carry(const QString& itemName) const
{
    // A copy: the command may end the owner, and these handlers with it.
    const Handler handler = mHandlers.value(itemName);
    return handler && handler();
}
