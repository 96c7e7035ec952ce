#pragma once

#include <QHash>
#include <cstdint>
#include <memory>
#include <vector>

// The first record of each identifier in a list of jobs or notes, found in one step: a report
// of a hundred thousand entries, each with a note of its own, would otherwise search the whole
// note list for every entry. The answers are those of the lists' own look-ups (the first
// record listed with the identifier).
template<typename Record> class RecordIndex
{
public:
    explicit RecordIndex(const std::vector<std::shared_ptr<Record>>& records)
    {
        mByID.reserve(static_cast<qsizetype>(records.size()));
        for (const auto& record : records) {
            if (record && !mByID.contains(record->ID())) {
                mByID.insert(record->ID(), record);
            }
        }
    }

    // The record with that identifier, or none.
    std::shared_ptr<Record> find(int64_t identifier) const { return mByID.value(identifier); }

private:
    QHash<int64_t, std::shared_ptr<Record>> mByID;
};
