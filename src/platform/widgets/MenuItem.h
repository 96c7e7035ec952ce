#pragma once

#include <QAction>
#include <QKeySequence>
#include <QString>

// An item of a menu bar (see MenuBar). Everything hangs on its name: handlers are bound to it
// and code finds the item by it. One object serves every window that shows the bar, so its
// enabled state is the same in all of them.
class MenuItem : public QAction
{
    Q_OBJECT

public:
    enum class Kind {
        Title,           // a menu's title: the menu's items are appended to it
        Plain,           // an item carried out by the handler bound to its name
        Separator,       // the caption "-"
        Quit,            // the platform's quit command; needs no handler
        ApplicationMenu, // an item the platform lists in its application menu (About)
    };

    // `shortcut` names the Command key ("Cmd", the Ctrl key here), optionally "Shift", and
    // the key, joined by "+": "Cmd+Shift+N". Empty means no shortcut.
    MenuItem(Kind kind, const QString& name, const QString& caption, bool autoEnable,
             const QString& shortcut, QObject* parent = nullptr);

    QString Name() const { return objectName(); }
    // The text shown; "-" for a separator, which shows a line.
    QString Caption() const { return mCaption; }
    Kind kind() const { return mKind; }
    // An item with the flag on is enabled at each refresh exactly when a handler is bound to
    // its name; one with the flag off starts disabled and only enabling handlers enable it.
    bool AutoEnable() const { return mAutoEnable; }
    // The shortcut as written for the item ("Cmd+N"); empty for none.
    QString KeyboardShortcut() const { return mShortcut; }

    // The key sequence a shortcut text stands for.
    static QKeySequence keySequenceFor(const QString& shortcut);

private:
    Kind mKind;
    QString mCaption;
    bool mAutoEnable;
    QString mShortcut;
};
