#pragma once

#include "platform/Date.h"
#include "store/HVNBlock.h"

#include <cstdint>
#include <memory>

class HVNDocument;
class HVNJob;

// A time entry: one worked period of one job, stored as a "TIME" block with a 64-byte payload.
//
// Payload (big-endian): 0 identifier (int32), 4 CreationDate, 12 StartTime, 20 EndTime (dates
// as total seconds in doubles), 28 Rate (double), 36 Job (int32), 40 Bonus (double), 48 Note
// (int32), 52 Unpaid seconds (int32), 56 OTHours (uint8), 57 OTMinutes (uint8),
// 58 OTMultiplier (single), 62-63 reserved.
class HVNTimeCard : public HVNBlock
{
public:
    static constexpr int64_t kPayloadSize = 64;

    // How an entry object starts: as a new entry, with the defaults of one, or blank for the
    // document that reads it from its file, which at once replaces the payload and every
    // field with the bytes read. A blank start reads no clock and makes no payload, which
    // counts when a file of a hundred thousand entries is opened.
    enum class Origin { New, FromFile };
    explicit HVNTimeCard(Origin origin = Origin::New) : isNew(origin == Origin::New) {}

    // The owning document as the data file's document; nil while the entry is bound to none.
    // A template so that the records need not link against the documents that make them:
    // it is instantiated where documents/HVNDocument.h is included.
    template<typename Doc = HVNDocument> std::shared_ptr<Doc> DataDocument() const
    {
        return std::dynamic_pointer_cast<Doc>(Document());
    }

    // The entry's job, looked up in its document by Job; nil without a document, when the
    // document holds no such job, or when the block under that identifier is not a job.
    // Disabled jobs are found too.
    std::shared_ptr<HVNJob> jobObject() const;
    // Paid hours: (end - start - unpaid seconds) / 60 / 60, with no clamping.
    virtual double totalHours() const;
    // Pay: totalHours x Rate + Bonus, plus the overtime part's extra
    // (OTHours + OTMinutes / 60) x (Rate x OTMultiplier - Rate).
    double totalPay() const;

    // True from construction until the first commit or rollback (false from the start for an
    // entry read from the file). Declared first, with OTMultiplier, so that both fill the
    // space the base class leaves at its end: a hundred thousand entries take less memory.
    bool isNew;
    float OTMultiplier = 0;
    Date CreationDate = Date::fromTotalSeconds(0);
    Date StartTime = Date::fromTotalSeconds(0);
    Date EndTime = Date::fromTotalSeconds(0);
    int64_t Job = 1000;
    int64_t Note = 0; // 0: the entry has no note
    double Rate = 0;
    double Bonus = 0;
    int64_t Unpaid = 0; // seconds
    int64_t OTHours = 0;
    int64_t OTMinutes = 0;

protected:
    void Commit() override;
    bool hasBeenChanged() override;
    void Open() override;
    QString ProvideType() override;
    void Rollback() override;
};

using HVNTimeCardPtr = std::shared_ptr<HVNTimeCard>;
