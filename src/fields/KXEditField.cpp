/*
 * Wraps the platform line edit so that focus, key, mouse, text-change and menu events reach the
 * owner through overridable Event_ functions, whose base versions emit signals or call the
 * optional handlers. Tab is caught in event(), before the platform moves the focus; every other
 * key is caught in keyPressEvent. A handler that answers True keeps the key or click from the
 * platform. A press a handler takes also swallows the drag and the left release that follow it,
 * and the focus flag ignores focus changes caused by pop-ups.
 */
#include "KXEditField.h"

#include "platform/SystemServices.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace {

bool isTab(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
}

// The key as the one-character text that KeyDown receives; empty for keys that are not
// passed on (modifiers alone, function keys).
QString keyText(const QKeyEvent* e)
{
    // Fixed control codes for the navigation and editing keys; Return and the keypad's Enter get
    // different codes so that formatters can treat them apart.
    auto character = [](int code) { return QString(QChar(code)); };
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return character(9);
    case Qt::Key_Return:
        return character(13);
    case Qt::Key_Enter:
        return character(3);
    case Qt::Key_Escape:
        return character(27);
    case Qt::Key_Backspace:
        return character(8);
    case Qt::Key_Delete:
        return character(127);
    case Qt::Key_Left:
        return character(28);
    case Qt::Key_Right:
        return character(29);
    case Qt::Key_Up:
        return character(30);
    case Qt::Key_Down:
        return character(31);
    case Qt::Key_Home:
        return character(1);
    case Qt::Key_End:
        return character(4);
    case Qt::Key_PageUp:
        return character(11);
    case Qt::Key_PageDown:
        return character(12);
    default:
        break;
    }
    const QString text = e->text();
    // Other control characters, and Delete typed as text, are dropped, so KeyDown never sees a
    // code that could be mistaken for one of the keys above.
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127) {
        return QString();
    }
    return text;
}

bool sameText(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

KXEditField::KXEditField(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &KXEditField::platformTextChanged);
}

void KXEditField::setText(const QString& text)
{
    // Compared before the write: QLineEdit emits textChanged only when the text really changes, so
    // a write of the same text must raise the change itself.
    const bool same = text == QLineEdit::text();
    QLineEdit::setText(text);
    if (same && !UseTrueTextChange) {
        platformTextChanged();
    }
}

void KXEditField::SelectAll()
{
    if (!Event_DoSelectAll()) {
        SelectRange(0, static_cast<int>(text().size()));
    }
}

bool KXEditField::EditSelectAll_Action()
{
    SelectAll();
    return true;
}

void KXEditField::EnableMenuItems(const MenuEnabler& enable)
{
    enable(QStringLiteral("EditSelectAll"), !text().isEmpty());
    Event_DoEnableMenuItems(enable);
}

bool KXEditField::ConstructContextualMenu(QMenu* base, int, int)
{
    base->addAction(QStringLiteral("Cut"));
    base->addAction(QStringLiteral("Copy"));
    base->addAction(QStringLiteral("Paste"));
    base->addSeparator();
    base->addAction(QStringLiteral("Clear All"));
    base->addAction(QStringLiteral("Select All"));
    return true;
}

bool KXEditField::ContextualMenuAction(QAction* item)
{
    const QString name = item ? item->text() : QString();
    if (sameText(name, "Cut")) {
        copy();
        // QLineEdit::del removes the character right of the caret when nothing is selected, so Cut
        // deletes only a selection.
        if (hasSelectedText()) {
            del();
        }
    } else if (sameText(name, "Copy")) {
        copy();
    } else if (sameText(name, "Paste")) {
        paste();
    } else if (sameText(name, "Clear All")) {
        // Goes through setText, so TextChange is raised even when the field is already empty (with
        // UseTrueTextChange off).
        setText(QString());
    } else if (sameText(name, "Select All")) {
        SelectAll();
    } else {
        Beep::Play();
    }
    return true;
}

void KXEditField::SelectRange(int start, int length)
{
    // A negative length also just places the caret.
    if (length <= 0) {
        deselect();
        setCursorPosition(start);
    } else {
        setSelection(start, length);
    }
}

void KXEditField::Event_DoEnableMenuItems(const MenuEnabler& enable)
{
    emit DoEnableMenuItems(enable);
}

bool KXEditField::Event_DoSelectAll()
{
    return DoSelectAllHandler ? DoSelectAllHandler() : false;
}

void KXEditField::Event_GotFocus()
{
    emit GotFocus();
}

bool KXEditField::Event_KeyDown(const QString& key)
{
    return KeyDownHandler ? KeyDownHandler(key) : false;
}

void KXEditField::Event_LostFocus()
{
    emit LostFocus();
}

bool KXEditField::Event_MouseDown(int64_t x, int64_t y)
{
    return MouseDownHandler ? MouseDownHandler(x, y) : false;
}

void KXEditField::Event_TextChange()
{
    emit TextChange();
}

void KXEditField::platformTextChanged()
{
    if (!UseTrueTextChange) {
        Event_TextChange();
        return;
    }
    // The comparison ignores case: with the buffer at "abc", a change to "ABC" raises nothing and
    // leaves the buffer as it was. The buffer starts empty, so the first change to any text is
    // reported.
    if (text().compare(mTrueTextChangeBuffer, Qt::CaseInsensitive) == 0) {
        return;
    }
    Event_TextChange();
    // Read again: a handler may have changed the text.
    mTrueTextChangeBuffer = text();
}

bool KXEditField::event(QEvent* e)
{
    // Tab and Shift-Tab move the focus before a key handler sees them; give KeyDown the first
    // word, so that a field with parts can move between them.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // With Ctrl or Alt held, Tab goes to the platform without being offered to KeyDown.
        if (isTab(key) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Set only for the length of the KeyDown call; a handler reads it through
            // isBacktabKey.
            mBacktabKey = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            const bool taken = Event_KeyDown(keyText(key));
            mBacktabKey = false;
            if (taken) {
                key->accept();
                return true;
            }
        }
    }
    return QLineEdit::event(e);
}

void KXEditField::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::SelectAll)) {
        EditSelectAll_Action();
        e->accept();
        return;
    }
    // Tab was offered to KeyDown already; shortcuts belong to the platform.
    const bool shortcut = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const QString key = keyText(e);
    // A key with no text code, such as a function key, goes to the platform without being offered.
    if (!isTab(e) && !shortcut && !key.isEmpty() && Event_KeyDown(key)) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void KXEditField::focusInEvent(QFocusEvent* e)
{
    // The platform first (it selects the text on Tab); then the focus flag and the event, so
    // that a handler's selection is the one that stays.
    QLineEdit::focusInEvent(e);
    // A focus-in while the flag is still set, as after a pop-up, raises no second GotFocus and
    // keeps the earlier focus reason.
    if (!mHasFocus) {
        mFocusReason = e->reason();
        mHasFocus = true;
        Event_GotFocus();
    }
}

void KXEditField::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A context menu or another pop-up takes the keyboard for a moment without ending the
    // editing: the field keeps its focus flag and its selection.
    if (mHasFocus && e->reason() != Qt::PopupFocusReason) {
        mHasFocus = false;
        Event_LostFocus();
    }
}

bool KXEditField::raiseMouseDown(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        return false;
    }
    const QPoint at = e->position().toPoint();
    // The position is in the field's own coordinates. A double click comes through here too, so a
    // handler sees it as one more press.
    if (Event_MouseDown(at.x(), at.y())) {
        mMouseDownTaken = true;
        e->accept();
        return true;
    }
    return false;
}

void KXEditField::mousePressEvent(QMouseEvent* e)
{
    if (!raiseMouseDown(e)) {
        QLineEdit::mousePressEvent(e);
    }
}

void KXEditField::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!raiseMouseDown(e)) {
        QLineEdit::mouseDoubleClickEvent(e);
    }
}

void KXEditField::mouseMoveEvent(QMouseEvent* e)
{
    if (mMouseDownTaken) {
        e->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(e);
}

void KXEditField::mouseReleaseEvent(QMouseEvent* e)
{
    // Only the left button's release clears the flag, matching the press that set it.
    if (mMouseDownTaken && e->button() == Qt::LeftButton) {
        mMouseDownTaken = false;
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void KXEditField::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu;
    if (!ConstructContextualMenu(&menu, e->pos().x(), e->pos().y())) {
        return;
    }
    QPointer<KXEditField> self(this);
    QAction* chosen = menu.exec(e->globalPos());
    // The field may have gone while the menu was open.
    if (chosen && self) {
        ContextualMenuAction(chosen);
    }
}
