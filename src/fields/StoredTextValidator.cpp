#include "StoredTextValidator.h"

#include "store/FieldLimits.h"

#include <QLineEdit>

#include <algorithm>

namespace {

// The UTF-8 bytes of one character (a surrogate pair is one character of four bytes).
int64_t utf8Bytes(char32_t code)
{
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

} // namespace

StoredTextValidator::StoredTextValidator(int64_t maxBytes, bool oneLine, QObject* parent)
    : QValidator(parent), mMaxBytes(maxBytes), mOneLine(oneLine)
{
}

void StoredTextValidator::Attach(QLineEdit* field, int64_t maxBytes, bool oneLine)
{
    field->setValidator(new StoredTextValidator(maxBytes, oneLine, field));
}

QValidator::State StoredTextValidator::validate(QString& input, int& pos) const
{
    if (mOneLine) {
        input = FieldLimits::oneLine(input);
    }
    // A zero character would end the stored text: it never gets in.
    for (int at = static_cast<int>(input.indexOf(QChar(0))); at >= 0;
         at = static_cast<int>(input.indexOf(QChar(0), at))) {
        input.remove(at, 1);
        if (at < pos) {
            --pos;
        }
    }
    int64_t bytes = input.toUtf8().size();
    // Take characters off just before the caret until the text fits.
    while (bytes > mMaxBytes && pos > 0) {
        int from = pos - 1;
        if (from > 0 && input.at(from).isLowSurrogate() && input.at(from - 1).isHighSurrogate()) {
            --from;
        }
        const QStringView taken = QStringView(input).mid(from, pos - from);
        bytes -= utf8Bytes(taken.toUcs4().value(0));
        input.remove(from, pos - from);
        pos = from;
    }
    if (bytes > mMaxBytes) {
        input = FieldLimits::storedText(input, mMaxBytes);
        pos = static_cast<int>(std::min<qsizetype>(pos, input.size()));
    }
    return Acceptable;
}
