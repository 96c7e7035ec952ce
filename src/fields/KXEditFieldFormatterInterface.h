#pragma once

#include "KXEditField.h"
#include "platform/Variant.h"

#include <cstdint>

class KXEditFormatField;
class QMimeData;

// What a format field asks of its formatter. The field calls these for everything that can
// change or read its content; the formatter decides what the text shows and what the value is.
class KXEditFieldFormatterInterface
{
public:
    virtual ~KXEditFieldFormatterInterface() = default;

    virtual void KXEditField_Close() = 0;
    virtual void KXEditField_Decrement() = 0;
    virtual void KXEditField_DropObject(const QMimeData* obj) = 0;
    virtual void KXEditField_EnableMenuItems(const KXEditField::MenuEnabler& enable) = 0;
    virtual Variant KXEditField_GetValue() = 0;
    virtual void KXEditField_GotFocus() = 0;
    virtual void KXEditField_Increment() = 0;
    virtual bool KXEditField_KeyDown(const QString& key) = 0;
    virtual void KXEditField_LostFocus() = 0;
    virtual bool KXEditField_MouseDown(int64_t x, int64_t y) = 0;
    virtual void KXEditField_MouseEnter() = 0;
    virtual void KXEditField_MouseExit() = 0;
    virtual void KXEditField_MouseMove(int64_t x, int64_t y) = 0;
    virtual void KXEditField_MouseUp(int64_t x, int64_t y) = 0;
    virtual void KXEditField_Open(KXEditFormatField* field) = 0;
    virtual void KXEditField_SelChange() = 0;
    virtual bool KXEditField_SelectAll() = 0;
    virtual bool KXEditField_SetValue(const Variant& value) = 0;
    virtual void KXEditField_TextChange() = 0;
};
