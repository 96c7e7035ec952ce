#include "StoredTextArea.h"

#include "platform/MemoryBlock.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

StoredTextArea::StoredTextArea(int64_t maxCharacters, int64_t maxBytes, QWidget* parent)
    : QPlainTextEdit(parent), mMaxCharacters(maxCharacters), mMaxBytes(maxBytes)
{
}

QString StoredTextArea::cut(const QString& text, int64_t characters, int64_t bytes)
{
    if (characters <= 0 || bytes <= 0) {
        return QString();
    }
    QString kept = text;
    if (kept.size() > characters) {
        qsizetype end = static_cast<qsizetype>(characters);
        // Never half of a surrogate pair.
        if (kept.at(end - 1).isHighSurrogate()) {
            --end;
        }
        kept.truncate(end);
    }
    if (kept.toUtf8().size() > bytes) {
        kept = QString::fromUtf8(MemoryBlock::utf8Cut(kept, bytes));
    }
    return kept;
}

QString StoredTextArea::fitting(const QString& text) const
{
    // Positions in a plain-text document are positions in its plain text: a line break is
    // one character in both.
    const QString all = toPlainText();
    const QTextCursor cursor = textCursor();
    const QString rest = all.left(cursor.selectionStart()) + all.mid(cursor.selectionEnd());
    return cut(text, mMaxCharacters - rest.size(), mMaxBytes - rest.toUtf8().size());
}

void StoredTextArea::keyPressEvent(QKeyEvent* e)
{
    // A key that types a character: a printable one, or Return and Enter, which break the
    // line. Shortcuts, moves and deletions pass.
    const bool shortcut = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const bool lineBreak = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    QString typed = lineBreak ? QStringLiteral("\n") : e->text();
    const bool types = !shortcut && !typed.isEmpty() && (lineBreak || typed.at(0).isPrint());
    if (types && fitting(typed) != typed) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void StoredTextArea::inputMethodEvent(QInputMethodEvent* e)
{
    const QString commit = e->commitString();
    const QString fit = commit.isEmpty() ? commit : fitting(commit);
    if (fit == commit) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    QInputMethodEvent cutEvent(e->preeditString(), e->attributes());
    cutEvent.setCommitString(fit, e->replacementStart(), e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cutEvent);
    e->accept();
}

void StoredTextArea::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        return;
    }
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A zero character would end the stored text.
    text.remove(QChar(0));
    const QString fit = fitting(text);
    // Nothing fits: the selection stays as it is rather than being replaced by nothing.
    if (fit.isEmpty()) {
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.insertText(fit);
    setTextCursor(cursor);
    ensureCursorVisible();
}
