/*
 * Maps a job's fields to and from its fixed 512-byte payload at the offsets below. Open makes an
 * empty payload, Commit writes every field into it, Rollback reads every field back, and
 * hasBeenChanged compares the two without writing. Numbers are narrowed as they are written: the
 * overtime multiplier is kept in hundredths and the overtime limit in whole units. Commit and
 * Rollback both give an empty label an "Untitled" name, so the object never keeps an empty label.
 */
#include "HVNJob.h"

#include "store/FieldLimits.h"
#include "store/HVNDocumentManager.h"

namespace {
constexpr int64_t kIdAt = 0;
constexpr int64_t kLabelAt = 4;
// Each text width includes the terminating zero byte, one more than the field keeps.
constexpr int64_t kLabelWidth = FieldLimits::kLabelBytes + 1;
constexpr int64_t kDescriptionAt = 36;
constexpr int64_t kDescriptionWidth = FieldLimits::kDescriptionBytes + 1;
constexpr int64_t kLastRateAt = 291;
constexpr int64_t kLastStartAt = 299;
constexpr int64_t kLastEndAt = 307;
constexpr int64_t kLastUnpaidAt = 315;
constexpr int64_t kCalculateOvertimeAt = 319;
constexpr int64_t kOvertimeMultiplierAt = 320;
constexpr int64_t kOvertimeHourlyUnitAt = 322;
constexpr int64_t kOvertimeExceedAt = 324;
constexpr int64_t kFirstDayOfWeekAt = 326;
constexpr int64_t kDisabledAt = 327;

bool sameText(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Flags are written as 1 or 0; Rollback reads any other stored byte as false.
uint8_t flagByte(bool value)
{
    return value ? 1 : 0;
}
} // namespace

void HVNJob::Open()
{
    // A new job starts with a fresh payload of kPayloadSize bytes, and the block's identifier
    // lives at offset 0 of it.
    Data = HVNDocumentManager::HVNNewMemoryBlock(kPayloadSize);
    BlockIDLocation = kIdAt;
    LastStart = Date();
    // The last start and the last end begin at the same moment.
    LastEnd = LastStart;
    Disabled = false;
}

QString HVNJob::ShownLabel() const
{
    return FieldLimits::oneLine(Label);
}

QString HVNJob::LabelKey(const QString& label)
{
    return FieldLimits::oneLine(FieldLimits::storedText(label, FieldLimits::kLabelBytes));
}

void HVNJob::labelIfUntitled()
{
    if (Label.isEmpty()) {
        // For example, a job with identifier 1002 and no label becomes "Untitled 1002".
        Label = QStringLiteral("Untitled ") + QString::number(ID());
    }
}

void HVNJob::Commit()
{
    // Runs before the payload check, so the label is filled even when there is no payload.
    labelIfUntitled();
    if (!Data) {
        return;
    }
    // An empty text is stored as one blank.
    Data->setCStringField(kDescriptionAt, kDescriptionWidth,
                          Description.isEmpty() ? QStringLiteral(" ") : Description);
    Data->setCStringField(kLabelAt, kLabelWidth, Label);
    Data->setDoubleValue(kLastRateAt, LastRate);
    Data->setDoubleValue(kLastStartAt, LastStart.TotalSeconds());
    Data->setDoubleValue(kLastEndAt, LastEnd.TotalSeconds());
    Data->setInt32Value(kLastUnpaidAt, FieldLimits::clampTo<int32_t>(LastUnpaid));
    Data->setUInt8Value(kCalculateOvertimeAt, flagByte(CalculateOvertime));
    // A multiplier of 1.5 is written as 150 hundredths; Rollback reads it back as 150 / 100 = 1.5.
    Data->setInt16Value(
        kOvertimeMultiplierAt,
        FieldLimits::truncatedTo<int16_t>(static_cast<double>(OvertimeMultiplier) * 100.0));
    Data->setUInt8Value(kOvertimeHourlyUnitAt, flagByte(OvertimeHourlyUnit));
    // The exceed hours are stored as a whole number: 40 hours is written as 40.
    Data->setInt16Value(kOvertimeExceedAt,
                        FieldLimits::truncatedTo<int16_t>(static_cast<double>(OvertimeExceed)));
    Data->setUInt8Value(kFirstDayOfWeekAt, FieldLimits::clampTo<uint8_t>(FirstDayOfWeek));
    Data->setUInt8Value(kDisabledAt, flagByte(Disabled));
}

void HVNJob::Rollback()
{
    if (Data) {
        Description.setRead(Data->CStringField(kDescriptionAt, kDescriptionWidth));
        Label.setRead(Data->CStringField(kLabelAt, kLabelWidth));
        LastRate = Data->DoubleValue(kLastRateAt);
        LastStart.setTotalSeconds(Data->DoubleValue(kLastStartAt));
        LastEnd.setTotalSeconds(Data->DoubleValue(kLastEndAt));
        LastUnpaid = Data->Int32Value(kLastUnpaidAt);
        CalculateOvertime = Data->UInt8Value(kCalculateOvertimeAt) == 1;
        // The division by 100.0 is done in double before the result is narrowed to float.
        OvertimeMultiplier = static_cast<float>(Data->Int16Value(kOvertimeMultiplierAt) / 100.0);
        OvertimeHourlyUnit = Data->UInt8Value(kOvertimeHourlyUnitAt) == 1;
        OvertimeExceed = Data->Int16Value(kOvertimeExceedAt);
        FirstDayOfWeek = Data->UInt8Value(kFirstDayOfWeekAt);
        Disabled = Data->UInt8Value(kDisabledAt) == 1;
    }
    // Also runs after a read, so a payload holding an empty label still gives a labelled job.
    labelIfUntitled();
}

bool HVNJob::hasBeenChanged()
{
    if (!Data) {
        return false;
    }
    // Texts are compared ignoring letter case, so a label changed only in case is not reported as
    // a change.
    return !sameText(Data->CStringField(kDescriptionAt, kDescriptionWidth), Description) ||
           !sameText(Data->CStringField(kLabelAt, kLabelWidth), Label) ||
           Data->DoubleValue(kLastRateAt) != LastRate ||
           Data->DoubleValue(kLastStartAt) != LastStart.TotalSeconds() ||
           Data->DoubleValue(kLastEndAt) != LastEnd.TotalSeconds() ||
           Data->Int32Value(kLastUnpaidAt) != LastUnpaid ||
           Data->UInt8Value(kCalculateOvertimeAt) != flagByte(CalculateOvertime) ||
           Data->Int16Value(kOvertimeMultiplierAt) / 100.0 !=
               static_cast<double>(OvertimeMultiplier) ||
           Data->UInt8Value(kOvertimeHourlyUnitAt) != flagByte(OvertimeHourlyUnit) ||
           Data->Int16Value(kOvertimeExceedAt) != OvertimeExceed ||
           Data->UInt8Value(kFirstDayOfWeekAt) != FirstDayOfWeek ||
           Data->UInt8Value(kDisabledAt) != flagByte(Disabled);
}

QString HVNJob::ProvideType()
{
    return QStringLiteral("JOB_");
}
