#pragma once

#include "KXEditField.h"
#include "KXEditFieldFormatterInterface.h"
#include "platform/Variant.h"

#include <memory>

// An edit field that hands everything that can change or read its content to a formatter:
// every key its window does not take, clicks and other mouse events, focus changes, text
// changes, Select All, menu enabling and its value. The field never interprets its text.
//
// To its window the field raises only KeyDown (through KeyDownHandler, before the formatter
// sees the key; True takes the key), LostFocus and TextChanged (after the formatter was told;
// also without a formatter) and Open (the first time the field is shown). Reports of text changes
// are real changes only: UseTrueTextChange is on from the start.
//
// A window installs a new formatter with setFormatter, either right after making the field or
// from its Open event, then sets and reads the value with setValue and getValue; up and down
// arrows beside the field call Increment and Decrement. The field owns its formatter (a window
// may keep a reference too); the formatter's Owner points back at the field until the field
// closes it, when the formatter is replaced or the field goes.
//
// Paste from the Edit menu (or its shortcut, or the middle button) is refused with a beep: a
// formatter would only have to undo it. The context menu's Paste acts on the text directly.
class KXEditFormatField : public KXEditField
{
    Q_OBJECT

public:
    explicit KXEditFormatField(QWidget* parent = nullptr);
    ~KXEditFormatField() override;

    // Installs `formatter`, closing a different one first; installing the one already
    // installed does nothing. None leaves the field without a formatter.
    void setFormatter(std::shared_ptr<KXEditFieldFormatterInterface> formatter);
    void clearFormatter() { setFormatter(nullptr); }
    std::shared_ptr<KXEditFieldFormatterInterface> Formatter() const { return mFormatter; }

    // The formatter's value; empty without a formatter.
    Variant getValue();
    // Hands a value to the formatter; True when it was taken and is shown.
    bool setValue(const Variant& value);
    // Steps the value, or its active part, up or down.
    void Increment();
    void Decrement();

    // The Edit menu's Paste while the field has the focus: refused with a beep. Answers True:
    // the command was handled.
    bool EditPaste_Action();

signals:
    void Open();
    void TextChanged();

protected:
    void Event_DoEnableMenuItems(const MenuEnabler& enable) override;
    bool Event_DoSelectAll() override;
    void Event_GotFocus() override;
    bool Event_KeyDown(const QString& key) override;
    void Event_LostFocus() override;
    bool Event_MouseDown(int64_t x, int64_t y) override;
    void Event_TextChange() override;

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    std::shared_ptr<KXEditFieldFormatterInterface> mFormatter;
    bool mOpened = false;
};
