/*
 * Adapts the field-facing KXEditField_ interface to protected events, and most calls simply
 * forward to their event. Open records the owner before raising Open, and Close raises Close
 * before dropping the owner, so the formatter can use Owner in both. The key filter can stop a key
 * before it reaches KeyDown.
 */
#include "KXEditFieldFormatter.h"

namespace {

const QChar kEnter(3);
const QChar kReturn(13);
const QChar kEscape(27);

} // namespace

void KXEditFieldFormatter::KXEditField_Close()
{
    Close();
    Owner = nullptr;
}

void KXEditFieldFormatter::KXEditField_Decrement()
{
    Decrement();
}

void KXEditFieldFormatter::KXEditField_DropObject(const QMimeData* obj)
{
    DropObject(obj);
}

void KXEditFieldFormatter::KXEditField_EnableMenuItems(const KXEditField::MenuEnabler& enable)
{
    DoEnableMenuItems(enable);
}

Variant KXEditFieldFormatter::KXEditField_GetValue()
{
    return GetValue();
}

void KXEditFieldFormatter::KXEditField_GotFocus()
{
    GotFocus();
}

void KXEditFieldFormatter::KXEditField_Increment()
{
    Increment();
}

bool KXEditFieldFormatter::KXEditField_KeyDown(const QString& key)
{
    // An answer of False leaves the key to the field and the window; Escape is never offered to
    // the formatter.
    if (key == kEscape) {
        return false;
    }
    if (key == kReturn && AlwaysAllowReturnKey) {
        return false;
    }
    if (key == kEnter && AlwaysAllowEnterKey) {
        return false;
    }
    return KeyDown(key);
}

void KXEditFieldFormatter::KXEditField_LostFocus()
{
    LostFocus();
}

bool KXEditFieldFormatter::KXEditField_MouseDown(int64_t x, int64_t y)
{
    return MouseDown(x, y);
}

void KXEditFieldFormatter::KXEditField_MouseEnter()
{
    MouseEnter();
}

void KXEditFieldFormatter::KXEditField_MouseExit()
{
    MouseExit();
}

void KXEditFieldFormatter::KXEditField_MouseMove(int64_t x, int64_t y)
{
    MouseMove(x, y);
}

void KXEditFieldFormatter::KXEditField_MouseUp(int64_t x, int64_t y)
{
    MouseUp(x, y);
}

void KXEditFieldFormatter::KXEditField_Open(KXEditFormatField* field)
{
    // Set before Open, so a formatter's Open can turn it off again; each opening resets it to
    // True.
    AlwaysAllowReturnKey = true;
    Owner = field;
    Open();
}

void KXEditFieldFormatter::KXEditField_SelChange()
{
    SelChange();
}

bool KXEditFieldFormatter::KXEditField_SelectAll()
{
    return SelectAll();
}

bool KXEditFieldFormatter::KXEditField_SetValue(const Variant& value)
{
    return SetValue(value);
}

void KXEditFieldFormatter::KXEditField_TextChange()
{
    TextChange();
}
