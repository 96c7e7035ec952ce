#include "HVNActionMenuItem.h"

#include <utility>

HVNActionMenuItem::HVNActionMenuItem(const QString& text, QObject* parent) : QAction(text, parent)
{
    connect(this, &QAction::triggered, this, [this] { Action(); });
    EnableMenu();
}

void HVNActionMenuItem::setActionDelegate(menuActionHandler handler)
{
    mActionDelegate = std::move(handler);
    EnableMenu();
}

bool HVNActionMenuItem::Action()
{
    if (!mActionDelegate) {
        return true;
    }
    // The handler runs from a copy: it may replace the item's handler, or drop the menu.
    const menuActionHandler handler = mActionDelegate;
    return handler(*this, userInfo);
}

void HVNActionMenuItem::EnableMenu()
{
    setEnabled(static_cast<bool>(mActionDelegate));
}
