#pragma once

#include "platform/MessageBox.h"
#include "store/StoredText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>
#include <csignal>
#include <cstdint>
#include <ostream>
#include <sys/resource.h>
#include <utility>
#include <vector>

// Collects every message shown while it lives.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QStringList texts;

private:
    MessageBox::Handler mPrevious;
};

// Limits the size of files this process may write while it lives, as a full disk would: no
// byte at or beyond the limit can be written, in place or appended.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit mOld;
    void (*mOldHandler)(int);
};

namespace testfile {

// A template for a temporary folder in memory (/dev/shm) where there is one, so that tests that
// write and sync thousands of files spend no time waiting on a disk; else in the usual place.
QString memoryFolderTemplate();

// One block as it stands in a file: big-endian length word, type, payload.
QByteArray block(const char* type, const QByteArray& payload);
// A payload of `size` zero bytes.
QByteArray zeros(int size);
// A header block with the given stored version and view mode.
QByteArray header(int32_t version = 130, int32_t selectedTab = 1, bool showAll = false);
// A payload whose first four bytes hold a big-endian identifier, the rest zeros.
QByteArray idPayload(int32_t id, int size);

QByteArray read(const QString& path);
void write(const QString& path, const QByteArray& bytes);

int32_t int32At(const QByteArray& bytes, int offset);
double doubleAt(const QByteArray& bytes, int offset);
QByteArray typeAt(const QByteArray& bytes, int offset);

} // namespace testfile

// Readable failure output for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral("\", \"")).prepend('"').append('"').toStdString() << ']';
}
inline void PrintTo(const StoredText& s, std::ostream* os)
{
    PrintTo(s.text(), os);
}
inline void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << b.toHex().toStdString();
}
