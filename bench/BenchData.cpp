/*
 * Builds a data file in memory as a run of blocks and writes it in one go. Each block is an 8-byte
 * prefix (big-endian total length, then a four-character type) followed by its payload.
 * writeBenchDataFile lays down the header, the settings, the jobs, then the time entries with
 * notes after some of them, then any remaining notes. benchDataFile writes the default file once
 * per run and hands back the cached result.
 */
#include "BenchData.h"

#include "platform/Date.h"
#include "platform/MemoryBlock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// The length counts the prefix itself, so a 64-byte entry payload gives a length of 72.
void appendBlock(QByteArray& out, const char* type, const MemoryBlock& payload)
{
    char prefix[8];
    qToBigEndian<int32_t>(int32_t(payload.Size() + 8), prefix);
    memcpy(prefix + 4, type, 4);
    out.append(prefix, 8);
    out.append(reinterpret_cast<const char*>(payload.data()), payload.Size());
}

} // namespace

qint64 writeBenchDataFile(const QString& path, int entries, int jobs, int notes)
{
    QByteArray out;
    // Each block's payload plus its 8-byte prefix: 256+8 for the header, 512+8 for the settings
    // and each job, 64+8 for each entry, 280+8 for each note.
    out.reserve(264 + 520 + jobs * 520 + entries * 72 + notes * 288);

    MemoryBlock header(256);
    header.setInt32Value(0, 130);
    header.setInt32Value(5, 3);
    appendBlock(out, "Hrvn", header);

    const double start2020 = Date(2020, 1, 1).TotalSeconds();
    MemoryBlock settings(512);
    settings.setDoubleValue(0, start2020);
    settings.setInt32Value(8, 1);
    settings.setInt32Value(12, -1);
    appendBlock(out, "ExSt", settings);

    for (int j = 0; j < jobs; ++j) {
        MemoryBlock job(512);
        job.setInt32Value(0, 1000 + j);
        job.setCStringField(4, 32, QStringLiteral("Job %1").arg(j + 1));
        job.setCStringField(36, 255, QStringLiteral("Description of job number %1").arg(j + 1));
        job.setDoubleValue(291, 15.0 + j);
        job.setDoubleValue(299, start2020);
        job.setDoubleValue(307, start2020 + 3600);
        job.setInt16Value(320, 150);
        job.setInt16Value(324, 40);
        job.setUInt8Value(326, 2);
        job.setUInt8Value(327, j % 10 == 9 ? 1 : 0); // every tenth job disabled
        appendBlock(out, "JOB_", job);
    }

    // Six years of entries, several a day, in time order.
    const double span = Date(2026, 1, 1).TotalSeconds() - start2020;
    const double step = span / entries;
    int notesWritten = 0;
    for (int i = 0; i < entries; ++i) {
        const double begin = start2020 + i * step;
        MemoryBlock entry(64);
        entry.setInt32Value(0, 1000 + i);
        entry.setDoubleValue(4, begin);
        entry.setDoubleValue(12, begin);
        entry.setDoubleValue(20, begin + 3600 + (i % 7) * 900);
        // Entry i cycles through the jobs: with 50 jobs, entry 123 gets job 1023 at rate 38, the
        // same rate job 23 was given at offset 291.
        entry.setDoubleValue(28, 15.0 + i % jobs);
        entry.setInt32Value(36, 1000 + i % jobs);
        entry.setDoubleValue(40, i % 13 == 0 ? 10.0 : 0.0);
        // Only every tenth entry can carry a note, so 100,000 entries offer 10,000 places; offset
        // 48 holds the note's ID, or 0 for none.
        const bool withNote = i % 10 == 0 && notesWritten < notes;
        entry.setInt32Value(48, withNote ? 1000 + notesWritten : 0);
        entry.setInt32Value(52, (i % 4) * 300);
        entry.setUInt8Value(56, i % 5 == 0 ? 1 : 0);
        entry.setUInt8Value(57, i % 5 == 0 ? 30 : 0);
        entry.setSingleValue(58, 1.5f);
        appendBlock(out, "TIME", entry);
        if (withNote) {
            MemoryBlock note(280);
            note.setInt32Value(0, 1000 + notesWritten);
            note.setCStringField(24, 256, QStringLiteral("Note %1 about the work done").arg(i));
            appendBlock(out, "NOTE", note);
            ++notesWritten;
        }
    }
    // When there are fewer places than notes, the rest are written at the end, and no entry refers
    // to them.
    while (notesWritten < notes) {
        MemoryBlock note(280);
        note.setInt32Value(0, 1000 + notesWritten);
        note.setCStringField(24, 256, QStringLiteral("Loose note %1").arg(notesWritten));
        appendBlock(out, "NOTE", note);
        ++notesWritten;
    }

    QFile f(path);
    // A failed open or a short write answers -1 and may leave a partial file behind.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out) != out.size()) {
        return -1;
    }
    return out.size();
}

const BenchDataFile& benchDataFile()
{
    // Static, so the folder and the file stay until the program ends; the lambda runs only on the
    // first call, and a failed write is cached as size -1.
    static QTemporaryDir dir;
    static const BenchDataFile file = [] {
        BenchDataFile f;
        f.path = dir.path() + QStringLiteral("/Hourvane Data");
        f.size = writeBenchDataFile(f.path);
        return f;
    }();
    return file;
}
