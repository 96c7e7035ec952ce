#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

// Sets the enabled state of the menu item with the given name; names of no item are ignored.
using MenuEnabler = std::function<void(const QString& itemName, bool enabled)>;

// The menu handlers that one owner (the application object, a window, a text field) binds to
// item names of the menu bar, and the owner's enabling handler. They live as a child of the
// owner and end with it.
//
// A window binds its commands when it is made:
//     MenuHandlers& menus = MenuHandlers::Of(this);
//     menus.AddMenuHandler("FileClose", [this] { return FileClose_Action(); });
//     menus.EnableMenuItems = [this](const MenuEnabler& enable) { enable("FileClose", true); };
// The bar asks the focused widget, then the front window, then the application object (see
// MenuBar).
class MenuHandlers : public QObject
{
    Q_OBJECT

public:
    // A handler answers true when it has carried the command out.
    using Handler = std::function<bool()>;
    // Runs before each use of the menus and sets the items this owner decides on.
    using Enabling = std::function<void(const MenuEnabler& enable)>;

    // The owner's handlers, made on first use.
    static MenuHandlers& Of(QObject* owner);
    // The owner's handlers, or nullptr when it has bound none.
    static MenuHandlers* Find(const QObject* owner);

    // Binds the handler to the item name; a later binding of the same name replaces it.
    void AddMenuHandler(const QString& itemName, Handler handler);
    bool HasHandler(const QString& itemName) const;
    // Runs the handler bound to the name and answers its answer; false when none is bound.
    bool Carry(const QString& itemName) const;

    // The owner's EnableMenuItems event; may be left empty.
    Enabling EnableMenuItems;

private:
    explicit MenuHandlers(QObject* owner);

    QHash<QString, Handler> mHandlers;
};
