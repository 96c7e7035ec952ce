#pragma once

#include "platform/OrderedDictionary.h"
#include "platform/Variant.h"

#include <QAction>
#include <QString>
#include <functional>

// A menu item that carries its own handler and the parameters the handler needs (the main
// window builds its calendar's context menu from such items, with the calendar day under the
// key "date"). Choosing the item calls the handler with the item and its parameters.
//
// An item is enabled exactly while it has a handler. An item without one does nothing when
// chosen, and counts the choice as handled.
class HVNActionMenuItem : public QAction
{
    Q_OBJECT

public:
    using Dictionary = OrderedDictionary<QString, Variant>;
    // Answers true when it has handled the choice.
    using menuActionHandler = std::function<bool(HVNActionMenuItem& item, Dictionary& userInfo)>;

    // An item with an empty `userInfo` and no handler (so disabled).
    explicit HVNActionMenuItem(const QString& text = QString(), QObject* parent = nullptr);

    // The handler, nil for none; setting it enables or disables the item.
    const menuActionHandler& actionDelegate() const { return mActionDelegate; }
    void setActionDelegate(menuActionHandler handler);

    // The parameters handed to the handler.
    Dictionary userInfo;

    // What choosing the item does: calls the handler with the item and `userInfo` and answers
    // its answer (false leaves the choice unhandled); true without a handler.
    bool Action();
    // Enables the item exactly when it has a handler.
    void EnableMenu();

private:
    menuActionHandler mActionDelegate;
};
