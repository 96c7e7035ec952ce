/*
 * Builds a QAction from an item's kind, name, caption and shortcut text, turning that text into a
 * key sequence and the kind into a separator flag and a menu role.
 */
#include "MenuItem.h"

MenuItem::MenuItem(Kind kind, const QString& name, const QString& caption, bool autoEnable,
                   const QString& shortcut, QObject* parent)
    : QAction(kind == Kind::Separator ? QString() : caption, parent)
    , mKind(kind)
    , mCaption(caption)
    , mAutoEnable(autoEnable)
    , mShortcut(shortcut)
{
    // The object name holds the item's name, which Name returns and MenuBar searches by.
    setObjectName(name);
    setSeparator(kind == Kind::Separator);
    setShortcut(keySequenceFor(shortcut));
    // Only the Mac moves items by role; there the two kinds go to the application menu.
    switch (kind) {
    case Kind::Quit:
        setMenuRole(QAction::QuitRole);
        break;
    case Kind::ApplicationMenu:
        setMenuRole(QAction::AboutRole);
        break;
    default:
        setMenuRole(QAction::NoRole);
        break;
    }
}

QKeySequence MenuItem::keySequenceFor(const QString& shortcut)
{
    if (shortcut.isEmpty()) {
        return QKeySequence();
    }
    // Example: "cmd+Shift+N" splits into cmd, Shift and N; cmd matches case-insensitively and
    // becomes Ctrl, and "Ctrl+Shift+N" is parsed as portable text.
    QStringList parts = shortcut.split(QLatin1Char('+'));
    for (QString& part : parts) {
        if (part.compare(QLatin1String("Cmd"), Qt::CaseInsensitive) == 0) {
            part = QStringLiteral("Ctrl");
        }
    }
    return QKeySequence::fromString(parts.join(QLatin1Char('+')), QKeySequence::PortableText);
}
