/*
 * Maps a time entry's fields to and from its 64-byte payload and works out hours and pay from
 * them. Open gives a new entry a fresh payload and defaults; an entry read from the file keeps
 * what the reader supplies. Commit writes the fields, Rollback reads them back, and hasBeenChanged
 * compares the two. jobObject finds the entry's job through the owning document's block lookup.
 */
#include "HVNTimeCard.h"

#include "HVNJob.h"
#include "store/BlockDocument.h"
#include "store/FieldLimits.h"
#include "store/HVNDocumentManager.h"

namespace {
constexpr int64_t kIdAt = 0;
constexpr int64_t kCreationDateAt = 4;
constexpr int64_t kStartTimeAt = 12;
constexpr int64_t kEndTimeAt = 20;
constexpr int64_t kRateAt = 28;
constexpr int64_t kJobAt = 36;
constexpr int64_t kBonusAt = 40;
constexpr int64_t kNoteAt = 48;
constexpr int64_t kUnpaidAt = 52;
constexpr int64_t kOTHoursAt = 56;
constexpr int64_t kOTMinutesAt = 57;
constexpr int64_t kOTMultiplierAt = 58;

// A stored job identifier of 0 comes from files written before every entry had a job; such
// entries belong to the first job.
constexpr int64_t kDefaultJob = 1000;
} // namespace

void HVNTimeCard::Open()
{
    BlockIDLocation = kIdAt;
    if (!isNew) {
        return; // read from the file: the payload and the fields come from there
    }
    Data = HVNDocumentManager::HVNNewMemoryBlock(kPayloadSize);
    CreationDate = Date();
    // Start and end begin at the current hour, with the seconds left as they are.
    EndTime = CreationDate;
    // For example, an entry created at 14:37:22 starts and ends at 14:00:22.
    EndTime.setMinute(0);
    StartTime = EndTime;
    Job = kDefaultJob;
    OTHours = 0;
    OTMinutes = 0;
    OTMultiplier = 0;
    isNew = true;
}

void HVNTimeCard::Commit()
{
    if (Data) {
        Data->setDoubleValue(kCreationDateAt, CreationDate.TotalSeconds());
        Data->setDoubleValue(kStartTimeAt, StartTime.TotalSeconds());
        Data->setDoubleValue(kEndTimeAt, EndTime.TotalSeconds());
        Data->setDoubleValue(kRateAt, Rate);
        // Job, Note and Unpaid are int64_t in memory but take 32 bits in the payload; OTHours and
        // OTMinutes take one byte each.
        Data->setInt32Value(kJobAt, FieldLimits::clampTo<int32_t>(Job));
        Data->setDoubleValue(kBonusAt, Bonus);
        Data->setInt32Value(kNoteAt, FieldLimits::clampTo<int32_t>(Note));
        Data->setInt32Value(kUnpaidAt, FieldLimits::clampTo<int32_t>(Unpaid));
        Data->setUInt8Value(kOTHoursAt, FieldLimits::clampTo<uint8_t>(OTHours));
        Data->setUInt8Value(kOTMinutesAt, FieldLimits::clampTo<uint8_t>(OTMinutes));
        Data->setSingleValue(kOTMultiplierAt, OTMultiplier);
    }
    // Cleared even when there is no payload, so an entry no longer counts as new after a commit.
    isNew = false;
}

void HVNTimeCard::Rollback()
{
    if (Data) {
        CreationDate.setTotalSeconds(Data->DoubleValue(kCreationDateAt));
        StartTime.setTotalSeconds(Data->DoubleValue(kStartTimeAt));
        EndTime.setTotalSeconds(Data->DoubleValue(kEndTimeAt));
        Rate = Data->DoubleValue(kRateAt);
        Job = Data->Int32Value(kJobAt);
        // A stored 0 reads as kDefaultJob, so such an entry holds Job 1000 in memory.
        if (Job == 0) {
            Job = kDefaultJob;
        }
        Bonus = Data->DoubleValue(kBonusAt);
        Note = Data->Int32Value(kNoteAt);
        Unpaid = Data->Int32Value(kUnpaidAt);
        OTHours = Data->UInt8Value(kOTHoursAt);
        OTMinutes = Data->UInt8Value(kOTMinutesAt);
        OTMultiplier = Data->SingleValue(kOTMultiplierAt);
    }
    isNew = false;
}

bool HVNTimeCard::hasBeenChanged()
{
    if (!Data) {
        return false;
    }
    return Data->DoubleValue(kCreationDateAt) != CreationDate.TotalSeconds() ||
           Data->DoubleValue(kStartTimeAt) != StartTime.TotalSeconds() ||
           Data->DoubleValue(kEndTimeAt) != EndTime.TotalSeconds() ||
           Data->DoubleValue(kRateAt) != Rate || Data->DoubleValue(kBonusAt) != Bonus ||
           Data->Int32Value(kJobAt) != Job || Data->Int32Value(kNoteAt) != Note ||
           Data->Int32Value(kUnpaidAt) != Unpaid || Data->UInt8Value(kOTHoursAt) != OTHours ||
           Data->UInt8Value(kOTMinutesAt) != OTMinutes ||
           Data->SingleValue(kOTMultiplierAt) != OTMultiplier;
}

QString HVNTimeCard::ProvideType()
{
    return QStringLiteral("TIME");
}

std::shared_ptr<HVNJob> HVNTimeCard::jobObject() const
{
    const std::shared_ptr<BlockDocument> document = Document();
    // An entry that is not bound to a document has no job to look up.
    if (!document) {
        return nullptr;
    }
    // The cast gives nil when the block found under Job is not an HVNJob.
    return std::dynamic_pointer_cast<HVNJob>(document->FindBlock(QStringLiteral("JOB_"), Job));
}

double HVNTimeCard::totalHours() const
{
    double d = EndTime.TotalSeconds() - StartTime.TotalSeconds();
    // Example: 09:00 to 17:30 is 30600 seconds; with 1800 unpaid seconds that leaves 28800
    // seconds, which is 8 hours.
    d = d - static_cast<double>(Unpaid);
    return d / 60 / 60;
}

double HVNTimeCard::totalPay() const
{
    // Example: 1 h 30 min of overtime at Rate 20 with OTMultiplier 1.5 adds 1.5 × (30 − 20) = 15
    // on top of hours × Rate + Bonus.
    const double overtime = static_cast<double>(OTHours) + static_cast<double>(OTMinutes) / 60;
    const double extraRate = Rate * static_cast<double>(OTMultiplier) - Rate;
    const double hours = totalHours();
    const double pay = hours * Rate + Bonus;
    return pay + overtime * extraRate;
}
