#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <cstdint>

// A multi-line plain-text field that takes at most what the stored text it feeds can keep:
// `maxCharacters` characters (a character outside the Basic Multilingual Plane, two UTF-16
// units, counts as one) and `maxBytes` bytes of UTF-8. At the limit a typed key is refused,
// and a paste, a drop or a composed text is cut (at a character boundary) to what fits in
// place of the selection; the text already in the field is never pushed out. A text that the
// program shows with setText is cut to the field's limits as well, so that the field never
// holds more than it takes.
class StoredTextArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    StoredTextArea(int64_t maxCharacters, int64_t maxBytes, QWidget* parent = nullptr);

    // Shows `text` in place of the whole text, cut to its first `maxCharacters` characters
    // within `maxBytes` bytes.
    void setText(const QString& text);
    // What fits of `text` in place of the selection (at the caret when nothing is selected).
    QString fitting(const QString& text) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The first characters of `text` within `characters` characters and `bytes` bytes.
    static QString cut(const QString& text, int64_t characters, int64_t bytes);

    int64_t mMaxCharacters;
    int64_t mMaxBytes;
};
