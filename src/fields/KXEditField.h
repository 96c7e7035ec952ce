#pragma once

#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <functional>

class QAction;
class QMenu;

// The program's single-line text field. On top of the platform's line edit it has a fixed
// context menu (Cut, Copy, Paste, Clear All, Select All), a focus flag that its owner and its
// formatters can ask, a Select All that a subclass or the owner can take over, and an optional
// filter that reports a text change only when the text really differs from the last one
// reported (ignoring letter case).
//
// The field re-raises the platform events it handles. A subclass receives them through the
// protected Event_ functions; the base versions raise them on to the owner: GotFocus,
// LostFocus, TextChange and DoEnableMenuItems as signals, KeyDown, MouseDown and DoSelectAll
// through handlers whose answer True means the key, click or command was taken.
//
// Keys reach KeyDown as one-character texts: typed characters as they are, Tab (also
// Shift-Tab) as character 9, Return 13, Enter (the keypad's) 3, Escape 27, Backspace 8,
// Delete 127, the arrows 28 to 31, Home 1, End 4, Page Up 11 and Page Down 12. Keys held with
// Ctrl (the Command key) are shortcuts and go to the platform, except Select All, which runs
// the Edit menu's Select All.
class KXEditField : public QLineEdit
{
    Q_OBJECT

public:
    // Sets the enabled state of a menu item found by its name ("EditSelectAll", "EditClear").
    using MenuEnabler = std::function<void(const QString& itemName, bool enabled)>;

    explicit KXEditField(QWidget* parent = nullptr);

    // When on, TextChange is raised only when the text differs, ignoring letter case, from
    // the text at the last reported change.
    bool UseTrueTextChange = false;

    // Raises DoSelectAll; unless that answers True, selects the whole text.
    void SelectAll();
    // True between the field's focus-gained and focus-lost notifications.
    bool hasFocus() const { return mHasFocus; }
    // How the field last gained the focus (Tab, Shift-Tab, a click, the program).
    Qt::FocusReason lastFocusReason() const { return mFocusReason; }
    // True while KeyDown is raised for Shift-Tab, as the key event itself reports it; Tab and
    // Shift-Tab both reach KeyDown as character 9.
    bool isBacktabKey() const { return mBacktabKey; }

    // Sets the text. With UseTrueTextChange off, TextChange is raised also when the text is
    // the one the field already shows (the platform reports only a real change).
    void setText(const QString& text);

    // The Edit menu's Select All while the field has the focus: the same steps as SelectAll.
    // Answers True: the command was carried out.
    bool EditSelectAll_Action();
    // Works out the field's Edit menu items before a menu opens or a shortcut runs: Select All
    // is enabled exactly when the text is not empty; then DoEnableMenuItems is raised.
    void EnableMenuItems(const MenuEnabler& enable);

    // The context menu: appends Cut, Copy, Paste, a separator, Clear All and Select All to
    // `base`; and carries out the chosen item by its text (any other item beeps). Both answer
    // True: the menu is shown, the item handled.
    bool ConstructContextualMenu(QMenu* base, int x, int y);
    bool ContextualMenuAction(QAction* item);

    // Selects `length` characters from `start`; a length of 0 places the caret at `start`.
    void SelectRange(int start, int length);

    // Owner handlers of the Boolean events; an unset handler answers False.
    std::function<bool(const QString& key)> KeyDownHandler;
    std::function<bool(int64_t x, int64_t y)> MouseDownHandler;
    std::function<bool()> DoSelectAllHandler;

signals:
    void GotFocus();
    void LostFocus();
    void TextChange();
    void DoEnableMenuItems(const KXEditField::MenuEnabler& enable);

protected:
    // Events raised to a subclass; the base versions raise them to the owner.
    virtual void Event_DoEnableMenuItems(const MenuEnabler& enable);
    virtual bool Event_DoSelectAll();
    virtual void Event_GotFocus();
    virtual bool Event_KeyDown(const QString& key);
    virtual void Event_LostFocus();
    virtual bool Event_MouseDown(int64_t x, int64_t y);
    virtual void Event_TextChange();

    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

    // True while the button of a press that a MouseDown handler took is still held: the
    // platform then neither drags a selection nor acts on the release.
    bool mouseDownTaken() const { return mMouseDownTaken; }
    // Sets the focus flag ahead of the platform (a press in the field, before the focus
    // arrives).
    void setFocusFlag(bool focused) { mHasFocus = focused; }

private:
    void platformTextChanged();
    bool raiseMouseDown(QMouseEvent* e);

    bool mHasFocus = false;
    bool mMouseDownTaken = false;
    bool mBacktabKey = false;
    Qt::FocusReason mFocusReason = Qt::OtherFocusReason;
    QString mTrueTextChangeBuffer;
};
