#pragma once

#include "MenuHandlers.h"

#include <QString>

class QWidget;

// The platform's own editing of the focused text, behind the Edit items "EditUndo",
// "EditCut", "EditCopy", "EditPaste", "EditClear" and "EditSelectAll": for line edits and
// text areas, what the text, its selection, its undo history and the clipboard allow.
class StandardEditing
{
public:
    // Enables each of the six items that the focused text allows; other items, and every item
    // when the focus is on no text, are left as they are.
    static void EnableMenuItems(QWidget* focus, const MenuEnabler& enable);
    // Carries out one of the six items on the focused text. Answers false, doing nothing,
    // for any other item and when the focus is on no text.
    static bool Carry(QWidget* focus, const QString& itemName);
};
