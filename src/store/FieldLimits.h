#pragma once

#include "platform/MemoryBlock.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>

// Fitting in-memory values into the fixed-width fields of a payload. A value beyond what its
// field holds is stored as the nearest value the field can hold, so that it never wraps round
// into an unrelated number and never spills into a neighbouring field.
namespace FieldLimits {

// The stored texts, in the UTF-8 bytes that their zero-terminated fields keep (the field's
// width less its zero byte): a job's label and description, and a note.
constexpr int64_t kLabelBytes = 31;
constexpr int64_t kDescriptionBytes = 254;
constexpr int64_t kNoteBytes = 255;

// What a text field that keeps `maxBytes` bytes reads back once `text` is written to it: the
// text cut at a character boundary, and ending before a zero character if it holds one.
inline QString storedText(const QString& text, int64_t maxBytes)
{
    return MemoryBlock::CStringAsStored(text, maxBytes + 1);
}

// Whether a character breaks a one-line text: TAB, CR or LF.
inline bool breaksLine(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// A text for one line (a job's label): TAB, CR and LF become spaces, one for one, so the
// text keeps its length in characters and in bytes.
inline QString oneLine(QString text)
{
    for (QChar& c : text) {
        if (breaksLine(c)) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}

// An integer clamped to the range of T.
template<typename T> T clampTo(int64_t value)
{
    if (value < static_cast<int64_t>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    if (value > static_cast<int64_t>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(value);
}

// A number truncated toward zero, clamped to the range of T; NaN gives 0.
template<typename T> T truncatedTo(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    if (t >= static_cast<double>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(t);
}

} // namespace FieldLimits
