#pragma once

#include "platform/Date.h"
#include "store/FieldLimits.h"
#include "store/HVNBlock.h"
#include "store/StoredText.h"

#include <QString>
#include <cstdint>
#include <memory>

// A job: what time is recorded for. Stored as a "JOB_" block with a 512-byte payload.
//
// Payload (big-endian): 0 identifier (int32), 4 Label (32-byte zero-terminated UTF-8),
// 36 Description (255-byte zero-terminated UTF-8), 291 LastRate (double), 299 LastStart,
// 307 LastEnd (dates as total seconds), 315 LastUnpaid (int32), 319 CalculateOvertime (byte),
// 320 OvertimeMultiplier (int16, hundredths), 322 OvertimeHourlyUnit (byte), 323 reserved,
// 324 OvertimeExceed (int16, whole hours), 326 FirstDayOfWeek (uint8), 327 Disabled (byte),
// 328-511 reserved. Flags read true only for a stored 1.
class HVNJob : public HVNBlock
{
public:
    static constexpr int64_t kPayloadSize = 512;

    // The texts are cut, whenever they are set, to what their fields keep (31 and 254 bytes).
    StoredText Label{FieldLimits::kLabelBytes};
    StoredText Description{FieldLimits::kDescriptionBytes};
    double LastRate = 0;
    Date LastStart = Date::fromTotalSeconds(0);
    Date LastEnd = Date::fromTotalSeconds(0);
    int64_t LastUnpaid = 0; // seconds
    bool CalculateOvertime = false;
    float OvertimeMultiplier = 0;
    bool OvertimeHourlyUnit = false; // true: overtime counts per day, false: per week
    float OvertimeExceed = 0;        // hours per unit
    int64_t FirstDayOfWeek = 0;      // 1 Sunday .. 7 Saturday
    bool Disabled = false;

    // The label as the job menus and lists draw it: on one line, with a space for each TAB,
    // CR or LF that a label stored by an older version may hold.
    QString ShownLabel() const;
    // The form under which a label is looked up: what a label field keeps of the text, on one
    // line. Two labels name the same job when these forms are equal, ignoring letter case.
    static QString LabelKey(const QString& label);

protected:
    // Stores every field; an empty label first becomes "Untitled " and the identifier.
    void Commit() override;
    // Texts are compared ignoring letter case.
    bool hasBeenChanged() override;
    void Open() override;
    QString ProvideType() override;
    void Rollback() override;

private:
    void labelIfUntitled();
};

using HVNJobPtr = std::shared_ptr<HVNJob>;
