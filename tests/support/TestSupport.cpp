/*
 * Implements the test helpers: capturing the program's messages, capping the size of the files the
 * process may write, and building and reading the bytes of a block file by hand. A block is an
 * 8-byte prefix followed by the payload. The prefix holds a big-endian int32 length that counts
 * the prefix, then a 4-character type, and every number is big-endian.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>

MessageCapture::MessageCapture()
    : mPrevious(MessageBox::setHandler([this](const QString& text) { texts << text; }))
{
}

MessageCapture::~MessageCapture()
{
    MessageBox::setHandler(std::move(mPrevious));
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &mOld);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = mOld;
    limit.rlim_cur = bytes;
    // Only the soft limit changes and the hard limit stays, so the destructor can put the old soft
    // limit back.
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &mOld);
    std::signal(SIGXFSZ, mOldHandler);
}

namespace testfile {

QString memoryFolderTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable()) {
        return QStringLiteral("/dev/shm/hourvane-test-XXXXXX");
    }
    return QDir::tempPath() + QStringLiteral("/hourvane-test-XXXXXX");
}

QByteArray block(const char* type, const QByteArray& payload)
{
    QByteArray bytes(8, '\0');
    // For a 16-byte payload the length is 24.
    qToBigEndian<int32_t>(int32_t(payload.size() + 8), reinterpret_cast<uchar*>(bytes.data()));
    std::memcpy(bytes.data() + 4, type, 4);
    return bytes + payload;
}

QByteArray zeros(int size)
{
    return QByteArray(size, '\0');
}

QByteArray header(int32_t version, int32_t selectedTab, bool showAll)
{
    QByteArray payload = zeros(256);
    qToBigEndian<int32_t>(version, reinterpret_cast<uchar*>(payload.data()));
    payload[4] = showAll ? 1 : 0;
    // The tab number starts at byte 5, straight after the one-byte flag, so it is unaligned.
    qToBigEndian<int32_t>(selectedTab, reinterpret_cast<uchar*>(payload.data() + 5));
    return block("Hrvn", payload);
}

QByteArray idPayload(int32_t id, int size)
{
    QByteArray payload = zeros(size);
    qToBigEndian<int32_t>(id, reinterpret_cast<uchar*>(payload.data()));
    return payload;
}

QByteArray read(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // A missing or unreadable file reads as empty.
        return QByteArray();
    }
    return f.readAll();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(bytes);
    }
}

int32_t int32At(const QByteArray& bytes, int offset)
{
    return qFromBigEndian<int32_t>(reinterpret_cast<const uchar*>(bytes.constData() + offset));
}

double doubleAt(const QByteArray& bytes, int offset)
{
    const quint64 bits =
        qFromBigEndian<quint64>(reinterpret_cast<const uchar*>(bytes.constData() + offset));
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

QByteArray typeAt(const QByteArray& bytes, int offset)
{
    return bytes.mid(offset + 4, 4);
}

} // namespace testfile
