#pragma once

#include <QString>

// Writes a realistic data file for the benchmarks: the header, a settings block, `jobs` jobs,
// then `entries` time entries spread over 2020 to 2025 with a note after every tenth entry
// until `notes` notes are written. Answers the file's size in bytes, or -1 on failure.
qint64 writeBenchDataFile(const QString& path, int entries = 100000, int jobs = 50,
                          int notes = 10000);
