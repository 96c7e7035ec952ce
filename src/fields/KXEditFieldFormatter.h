#pragma once

#include "KXEditFieldFormatterInterface.h"

// Base of the program's formatters. Each operation of the interface raises the protected event
// of the same name, so a concrete formatter is written by overriding the events it cares
// about; the base versions answer nothing (False, an empty value).
//
// Opening on a field makes the field the formatter's Owner and lets Return pass to the window
// from then on. Its key filter passes Escape always, Return when AlwaysAllowReturnKey is set
// and Enter when AlwaysAllowEnterKey is set, without raising KeyDown, so that the window's
// cancel and default buttons receive them.
class KXEditFieldFormatter : public KXEditFieldFormatterInterface
{
public:
    // When True, Enter (character 3) passes the formatter untouched.
    bool AlwaysAllowEnterKey = false;
    // When True, Return (character 13) passes the formatter untouched; set on opening.
    bool AlwaysAllowReturnKey = false;
    // The field served, between KXEditField_Open and KXEditField_Close.
    KXEditFormatField* Owner = nullptr;

    void KXEditField_Close() override;
    void KXEditField_Decrement() override;
    void KXEditField_DropObject(const QMimeData* obj) override;
    void KXEditField_EnableMenuItems(const KXEditField::MenuEnabler& enable) override;
    Variant KXEditField_GetValue() override;
    void KXEditField_GotFocus() override;
    void KXEditField_Increment() override;
    bool KXEditField_KeyDown(const QString& key) override;
    void KXEditField_LostFocus() override;
    bool KXEditField_MouseDown(int64_t x, int64_t y) override;
    void KXEditField_MouseEnter() override;
    void KXEditField_MouseExit() override;
    void KXEditField_MouseMove(int64_t x, int64_t y) override;
    void KXEditField_MouseUp(int64_t x, int64_t y) override;
    void KXEditField_Open(KXEditFormatField* field) override;
    void KXEditField_SelChange() override;
    bool KXEditField_SelectAll() override;
    bool KXEditField_SetValue(const Variant& value) override;
    void KXEditField_TextChange() override;

protected:
    // Events raised to the concrete formatter.
    virtual void Close() {}
    virtual void Decrement() {}
    virtual void DoEnableMenuItems(const KXEditField::MenuEnabler&) {}
    virtual void DropObject(const QMimeData*) {}
    virtual Variant GetValue() { return Variant(); }
    virtual void GotFocus() {}
    virtual void Increment() {}
    virtual bool KeyDown(const QString&) { return false; }
    virtual void LostFocus() {}
    virtual bool MouseDown(int64_t, int64_t) { return false; }
    virtual void MouseEnter() {}
    virtual void MouseExit() {}
    virtual void MouseMove(int64_t, int64_t) {}
    virtual void MouseUp(int64_t, int64_t) {}
    virtual void Open() {}
    virtual void SelChange() {}
    virtual bool SelectAll() { return false; }
    virtual bool SetValue(const Variant&) { return false; }
    virtual void TextChange() {}
};
