#pragma once

#include <QString>

// Writes a realistic data file for the benchmarks: the header, a settings block, `jobs` jobs,
// then `entries` time entries spread over 2020 to 2025 with a note after every tenth entry
// until `notes` notes are written. Answers the file's size in bytes, or -1 on failure.
qint64 writeBenchDataFile(const QString& path, int entries = 100000, int jobs = 50,
                          int notes = 10000);

// The realistic data file above (100,000 entries, 50 jobs, 10,000 notes), written once per run
// into a temporary folder that lives until the program ends.
struct BenchDataFile
{
    QString path;
    qint64 size = 0;
};
const BenchDataFile& benchDataFile();
