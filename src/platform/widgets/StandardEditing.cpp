#include "StandardEditing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>
#include <optional>

namespace {

// What the focused text allows, and its commands, alike for every kind of text widget.
struct TextEditing
{
    bool editable = false;
    bool selected = false;
    bool copyable = false; // selected, and not hidden text such as a password
    bool undoAvailable = false;
    bool canPaste = false;
    bool hasText = false;
    std::function<void()> undo, cut, copy, paste, clear, selectAll;
};

bool clipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

TextEditing lineEditing(QLineEdit* e)
{
    TextEditing t;
    t.editable = !e->isReadOnly();
    t.selected = e->hasSelectedText();
    t.copyable = t.selected && e->echoMode() == QLineEdit::Normal;
    t.undoAvailable = e->isUndoAvailable();
    t.canPaste = clipboardHasText();
    t.hasText = !e->text().isEmpty();
    t.undo = [e] { e->undo(); };
    t.cut = [e] { e->cut(); };
    t.copy = [e] { e->copy(); };
    t.paste = [e] { e->paste(); };
    t.clear = [e] { e->del(); };
    t.selectAll = [e] { e->selectAll(); };
    return t;
}

// QTextEdit and QPlainTextEdit offer the same editing under the same names.
template<class TextArea> TextEditing areaEditing(TextArea* e)
{
    TextEditing t;
    t.editable = !e->isReadOnly();
    t.selected = e->textCursor().hasSelection();
    t.copyable = t.selected;
    t.undoAvailable = e->document()->isUndoAvailable();
    t.canPaste = e->canPaste();
    t.hasText = !e->document()->isEmpty();
    t.undo = [e] { e->undo(); };
    t.cut = [e] { e->cut(); };
    t.copy = [e] { e->copy(); };
    t.paste = [e] { e->paste(); };
    t.clear = [e] {
        QTextCursor cursor = e->textCursor();
        cursor.removeSelectedText();
        e->setTextCursor(cursor);
    };
    t.selectAll = [e] { e->selectAll(); };
    return t;
}

std::optional<TextEditing> editingOf(QWidget* focus)
{
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        return lineEditing(line);
    }
    if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        return areaEditing(text);
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        return areaEditing(plain);
    }
    return std::nullopt;
}

} // namespace

void StandardEditing::EnableMenuItems(QWidget* focus, const MenuEnabler& enable)
{
    const std::optional<TextEditing> t = editingOf(focus);
    if (!t) {
        return;
    }
    enable(QStringLiteral("EditUndo"), t->editable && t->undoAvailable);
    enable(QStringLiteral("EditCut"), t->editable && t->copyable);
    enable(QStringLiteral("EditCopy"), t->copyable);
    enable(QStringLiteral("EditPaste"), t->editable && t->canPaste);
    enable(QStringLiteral("EditClear"), t->editable && t->selected);
    enable(QStringLiteral("EditSelectAll"), t->hasText);
}

bool StandardEditing::Carry(QWidget* focus, const QString& itemName)
{
    const std::optional<TextEditing> t = editingOf(focus);
    if (!t) {
        return false;
    }
    // Each command does only what the text allows, whatever the state the item was left in.
    if (itemName == QLatin1String("EditUndo")) {
        if (t->editable) {
            t->undo();
        }
    } else if (itemName == QLatin1String("EditCut")) {
        if (t->editable && t->copyable) {
            t->cut();
        }
    } else if (itemName == QLatin1String("EditCopy")) {
        if (t->copyable) {
            t->copy();
        }
    } else if (itemName == QLatin1String("EditPaste")) {
        if (t->editable) {
            t->paste();
        }
    } else if (itemName == QLatin1String("EditClear")) {
        if (t->editable && t->selected) {
            t->clear();
        }
    } else if (itemName == QLatin1String("EditSelectAll")) {
        t->selectAll();
    } else {
        return false;
    }
    return true;
}
