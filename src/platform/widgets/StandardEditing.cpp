#include "StandardEditing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>
#include <vector>

namespace {

// One edit item as the focused text allows it, and what it does there.
struct Command
{
    QString item;
    bool allowed;
    std::function<void()> run;
};

bool clipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

std::vector<Command> lineCommands(QLineEdit* e)
{
    const bool editable = !e->isReadOnly();
    // Hidden text (a password) is not handed to the clipboard.
    const bool copyable = e->hasSelectedText() && e->echoMode() == QLineEdit::Normal;
    return {
        {QStringLiteral("EditUndo"), editable && e->isUndoAvailable(), [e] { e->undo(); }},
        {QStringLiteral("EditCut"), editable && copyable, [e] { e->cut(); }},
        {QStringLiteral("EditCopy"), copyable, [e] { e->copy(); }},
        {QStringLiteral("EditPaste"), editable && clipboardHasText(), [e] { e->paste(); }},
        {QStringLiteral("EditClear"), editable && e->hasSelectedText(), [e] { e->del(); }},
        {QStringLiteral("EditSelectAll"), !e->text().isEmpty(), [e] { e->selectAll(); }},
    };
}

// QTextEdit and QPlainTextEdit offer the same editing under the same names.
template<class TextArea> std::vector<Command> areaCommands(TextArea* e)
{
    const bool editable = !e->isReadOnly();
    const bool selected = e->textCursor().hasSelection();
    const auto clear = [e] {
        QTextCursor cursor = e->textCursor();
        cursor.removeSelectedText();
        e->setTextCursor(cursor);
    };
    return {
        {QStringLiteral("EditUndo"), editable && e->document()->isUndoAvailable(),
         [e] { e->undo(); }},
        {QStringLiteral("EditCut"), editable && selected, [e] { e->cut(); }},
        {QStringLiteral("EditCopy"), selected, [e] { e->copy(); }},
        {QStringLiteral("EditPaste"), editable && e->canPaste(), [e] { e->paste(); }},
        {QStringLiteral("EditClear"), editable && selected, clear},
        {QStringLiteral("EditSelectAll"), !e->document()->isEmpty(), [e] { e->selectAll(); }},
    };
}

// The edit items of the focused widget; none when it holds no text.
std::vector<Command> commandsOf(QWidget* focus)
{
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        return lineCommands(line);
    }
    if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        return areaCommands(text);
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        return areaCommands(plain);
    }
    return {};
}

} // namespace

void StandardEditing::EnableMenuItems(QWidget* focus, const MenuEnabler& enable)
{
    for (const Command& c : commandsOf(focus)) {
        enable(c.item, c.allowed);
    }
}

bool StandardEditing::Carry(QWidget* focus, const QString& itemName)
{
    for (const Command& c : commandsOf(focus)) {
        if (c.item == itemName) {
            // Only what the text allows, whatever state the item was last given.
            if (c.allowed) {
                c.run();
            }
            return true;
        }
    }
    return false;
}
