#pragma once

#include <QValidator>
#include <cstdint>

class QLineEdit;

// Keeps a one-line field to what the stored text that it feeds can keep: at most `maxBytes`
// bytes of UTF-8, never half a character. A key that would go beyond is refused, and a paste
// (or a drop) is cut to what fits; the text already in the field is never touched. With
// `oneLine` on (job labels), TAB, CR and LF become spaces as they are typed or pasted. A zero
// character, which would end the stored text, never gets in.
//
// The field hands the validator each text it is about to show, with the caret after what was
// just typed or inserted; what goes beyond the limit is taken off just before the caret, that
// is from the end of what came in. A text set by the program (the caret at its end) is cut at
// its end.
class StoredTextValidator : public QValidator
{
public:
    StoredTextValidator(int64_t maxBytes, bool oneLine, QObject* parent = nullptr);

    // Gives the field a validator of its own.
    static void Attach(QLineEdit* field, int64_t maxBytes, bool oneLine);

    State validate(QString& input, int& pos) const override;

private:
    int64_t mMaxBytes;
    bool mOneLine;
};
