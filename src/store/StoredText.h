#pragma once

#include "FieldLimits.h"

#include <QString>
#include <cstdint>

// A text that a record keeps in a fixed-width field of its payload. Whatever is assigned to it
// is cut at once to what the field keeps (FieldLimits::storedText), so the record in memory
// holds what the file will hold and what reopening the file gives. It reads as a QString.
class StoredText
{
public:
    explicit StoredText(int64_t maxBytes) : mMaxBytes(maxBytes) {}
    StoredText(const StoredText&) = default;

    // Assigning cuts to this field's own limit, whatever the source.
    StoredText& operator=(const StoredText& other) { return *this = other.mText; }
    StoredText& operator=(const QString& text)
    {
        mText = FieldLimits::storedText(text, mMaxBytes);
        return *this;
    }
    // A text read from the field, taken as it stands: reading may give more than a write keeps
    // (a field filled to its last byte by another program).
    void setRead(const QString& text) { mText = text; }

    operator const QString&() const { return mText; }
    const QString& text() const { return mText; }
    bool isEmpty() const { return mText.isEmpty(); }
    int64_t maxBytes() const { return mMaxBytes; }

    friend bool operator==(const StoredText& a, const StoredText& b) { return a.mText == b.mText; }
    friend bool operator==(const StoredText& a, const QString& b) { return a.mText == b; }

private:
    int64_t mMaxBytes;
    QString mText;
};
