#include "StoredTextArea.h"

#include "platform/MemoryBlock.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace {

// Whether a surrogate pair (one character outside the Basic Multilingual Plane) starts at `at`.
bool pairAt(QStringView text, qsizetype at)
{
    return at + 1 < text.size() && text.at(at).isHighSurrogate() &&
           text.at(at + 1).isLowSurrogate();
}

// Where the first `characters` characters of `text` end, in UTF-16 units: a surrogate pair is
// one character and is never cut in half.
qsizetype endOfCharacters(QStringView text, int64_t characters)
{
    qsizetype end = 0;
    for (int64_t n = 0; n < characters && end < text.size(); ++n) {
        end += pairAt(text, end) ? 2 : 1;
    }
    return end;
}

// Whether the plain-text editor types the key's text into the document, by the rule the
// platform's text fields follow: printable characters, format characters (joiners, direction
// marks), private-use characters, characters outside the Basic Multilingual Plane (whose text
// starts with a surrogate, which is not printable by itself) and TAB; a key held with Ctrl, or
// with Ctrl and Shift, types nothing, except a format character.
bool typesText(const QKeyEvent* e)
{
    const QString text = e->text();
    if (text.isEmpty()) {
        return false;
    }
    const QChar first = text.at(0);
    if (first.category() == QChar::Other_Format) {
        return true;
    }
    const Qt::KeyboardModifiers modifiers = e->modifiers();
    if (modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) {
        return false;
    }
    return first.isPrint() || first.category() == QChar::Other_PrivateUse || pairAt(text, 0) ||
           first == QLatin1Char('\t');
}

} // namespace

StoredTextArea::StoredTextArea(int64_t maxCharacters, int64_t maxBytes, QWidget* parent)
    : QPlainTextEdit(parent), mMaxCharacters(maxCharacters), mMaxBytes(maxBytes)
{
}

QString StoredTextArea::cut(const QString& text, int64_t characters, int64_t bytes)
{
    if (characters <= 0 || bytes <= 0) {
        return QString();
    }
    QString kept = text.left(endOfCharacters(text, characters));
    if (kept.toUtf8().size() > bytes) {
        kept = QString::fromUtf8(MemoryBlock::utf8Cut(kept, bytes));
    }
    return kept;
}

void StoredTextArea::setText(const QString& text)
{
    setPlainText(cut(text, mMaxCharacters, mMaxBytes));
}

QString StoredTextArea::fitting(const QString& text) const
{
    // Positions in a plain-text document are positions in its plain text: a line break is
    // one character in both.
    const QString all = toPlainText();
    const QTextCursor cursor = textCursor();
    const QString rest = all.left(cursor.selectionStart()) + all.mid(cursor.selectionEnd());
    return cut(text, mMaxCharacters - QStringView(rest).toUcs4().size(),
               mMaxBytes - rest.toUtf8().size());
}

void StoredTextArea::keyPressEvent(QKeyEvent* e)
{
    // A key that types: Return and Enter, alone or with Shift, which break the line, and every
    // key whose text the editor inserts. Shortcuts, moves and deletions pass.
    const bool lineBreak = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                           !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const QString typed = lineBreak ? QStringLiteral("\n") : e->text();
    if ((lineBreak || typesText(e)) && fitting(typed) != typed) {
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
