#pragma once

// The fuzz targets' one file: the input written to a fresh folder of the process's own, in
// memory where /dev/shm exists.

#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

// Writes the input as the file `name` in an emptied folder; answers its path, or an empty text
// when it could not be written.
inline QString writeFuzzFile(const QString& name, const uint8_t* data, size_t size)
{
    static const QString folder = [] {
        const QString base =
            QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return base + QStringLiteral("/hourvane-fuzz-%1").arg(::getpid());
    }();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
            static_cast<qint64>(size)) {
        return QString();
    }
    return path;
}
