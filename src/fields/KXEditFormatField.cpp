/*
 * Places a formatter between a line edit and everything that reads or changes its content: each
 * key, mouse, focus, selection, text, menu and value call is forwarded to the installed formatter,
 * and without one it does nothing or answers empty or False. The window's KeyDownHandler,
 * LostFocus, TextChanged and Open come around those calls in a fixed order. The Edit menu's Paste,
 * its shortcut and the middle-button paste all end in the same beep.
 */
#include "KXEditFormatField.h"

#include "platform/SystemServices.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

// Every call to the formatter goes through a local reference, so that a formatter replaced
// while one of its handlers runs lives until the handler returns.

KXEditFormatField::KXEditFormatField(QWidget* parent) : KXEditField(parent)
{
    // Keeps Event_TextChange, and so the formatter's TextChange, to real changes of the text.
    UseTrueTextChange = true;
    // The line edit's own selection signal is the one source of the formatter's SelChange.
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (auto f = mFormatter) {
            f->KXEditField_SelChange();
        }
    });
}

KXEditFormatField::~KXEditFormatField()
{
    // A formatter still installed is closed with the field, so its Owner stops pointing here.
    if (auto f = mFormatter) {
        f->KXEditField_Close();
    }
}

void KXEditFormatField::setFormatter(std::shared_ptr<KXEditFieldFormatterInterface> formatter)
{
    if (mFormatter && mFormatter != formatter) {
        // The old formatter is taken out before it is closed, so a handler that runs during its
        // Close finds no formatter on the field.
        auto old = std::move(mFormatter);
        mFormatter.reset();
        old->KXEditField_Close();
    }
    // Catches the same formatter installed again and also None over None.
    if (mFormatter == formatter) {
        return;
    }
    // Assigned before Open, so calls the formatter makes from Open already reach it through the
    // field.
    mFormatter = formatter;
    if (formatter) {
        formatter->KXEditField_Open(this);
    }
}

Variant KXEditFormatField::getValue()
{
    auto f = mFormatter;
    return f ? f->KXEditField_GetValue() : Variant();
}

bool KXEditFormatField::setValue(const Variant& value)
{
    auto f = mFormatter;
    return f ? f->KXEditField_SetValue(value) : false;
}

void KXEditFormatField::Increment()
{
    if (auto f = mFormatter) {
        f->KXEditField_Increment();
    }
}

void KXEditFormatField::Decrement()
{
    if (auto f = mFormatter) {
        f->KXEditField_Decrement();
    }
}

bool KXEditFormatField::EditPaste_Action()
{
    // Answers True even though nothing is pasted, so the command counts as handled and goes no
    // further.
    Beep::Play();
    return true;
}

void KXEditFormatField::Event_DoEnableMenuItems(const MenuEnabler& enable)
{
    if (auto f = mFormatter) {
        f->KXEditField_EnableMenuItems(enable);
    }
}

bool KXEditFormatField::Event_DoSelectAll()
{
    auto f = mFormatter;
    return f ? f->KXEditField_SelectAll() : false;
}

void KXEditFormatField::Event_GotFocus()
{
    if (auto f = mFormatter) {
        f->KXEditField_GotFocus();
    }
}

bool KXEditFormatField::Event_KeyDown(const QString& key)
{
    // The window sees the key first; only when it leaves the key does the formatter get it.
    if (KeyDownHandler && KeyDownHandler(key)) {
        return true;
    }
    auto f = mFormatter;
    return f ? f->KXEditField_KeyDown(key) : false;
}

void KXEditFormatField::Event_LostFocus()
{
    if (auto f = mFormatter) {
        f->KXEditField_LostFocus();
    }
    // The window hears of the lost focus only after the formatter has reacted to it.
    emit LostFocus();
}

bool KXEditFormatField::Event_MouseDown(int64_t x, int64_t y)
{
    auto f = mFormatter;
    return f ? f->KXEditField_MouseDown(x, y) : false;
}

void KXEditFormatField::Event_TextChange()
{
    if (auto f = mFormatter) {
        f->KXEditField_TextChange();
    }
    // Raised with or without a formatter, after the formatter may already have written the text
    // over.
    emit TextChanged();
}

void KXEditFormatField::showEvent(QShowEvent* e)
{
    KXEditField::showEvent(e);
    // Open is raised once, at the first show; later shows raise nothing.
    if (!mOpened) {
        mOpened = true;
        emit Open();
    }
}

void KXEditFormatField::keyPressEvent(QKeyEvent* e)
{
    // The Paste shortcut is refused here, before the base class could insert the clipboard.
    if (e->matches(QKeySequence::Paste)) {
        EditPaste_Action();
        e->accept();
        return;
    }
    KXEditField::keyPressEvent(e);
}

void KXEditFormatField::mousePressEvent(QMouseEvent* e)
{
    // The middle button pastes the selection on release; it moves no caret here either.
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    KXEditField::mousePressEvent(e);
}

void KXEditFormatField::mouseMoveEvent(QMouseEvent* e)
{
    if (auto f = mFormatter) {
        // Mouse positions are turned from floating point to whole pixels before the formatter sees
        // them.
        const QPoint at = e->position().toPoint();
        f->KXEditField_MouseMove(at.x(), at.y());
    }
    KXEditField::mouseMoveEvent(e);
}

void KXEditFormatField::mouseReleaseEvent(QMouseEvent* e)
{
    // The formatter hears of the release even for the middle button, which goes no further.
    if (auto f = mFormatter) {
        const QPoint at = e->position().toPoint();
        f->KXEditField_MouseUp(at.x(), at.y());
    }
    if (e->button() == Qt::MiddleButton) {
        if (QGuiApplication::clipboard()->supportsSelection()) {
            // The beep comes only where a selection clipboard exists, the only place a middle
            // click would paste.
            EditPaste_Action();
        }
        e->accept();
        return;
    }
    KXEditField::mouseReleaseEvent(e);
}

void KXEditFormatField::enterEvent(QEnterEvent* e)
{
    if (auto f = mFormatter) {
        f->KXEditField_MouseEnter();
    }
    KXEditField::enterEvent(e);
}

void KXEditFormatField::leaveEvent(QEvent* e)
{
    if (auto f = mFormatter) {
        f->KXEditField_MouseExit();
    }
    KXEditField::leaveEvent(e);
}

void KXEditFormatField::dropEvent(QDropEvent* e)
{
    // The base class performs the drop first; the formatter is told afterwards, with the dropped
    // data.
    KXEditField::dropEvent(e);
    if (auto f = mFormatter) {
        f->KXEditField_DropObject(e->mimeData());
    }
}
