/*
 * Keeps the header's fields at fixed payload offsets: a version word scaled by 100, a one-byte
 * flag and a tab number. Open makes a full-size payload with defaults, Commit writes the fields
 * and Rollback reads them back.
 */
#include "HVNHeader.h"

#include "FieldLimits.h"
#include "HVNDocumentManager.h"

namespace {
constexpr int64_t kVersionAt = 0;
constexpr int64_t kShowAllAt = 4;
constexpr int64_t kSelectedTabAt = 5;
} // namespace

void HVNHeader::setVersion(double version)
{
    if (Data) {
        // Version 1.3 is stored as 130; NaN becomes 0 and out-of-range values clamp.
        Data->setInt32Value(kVersionAt, FieldLimits::truncatedTo<int32_t>(version * 100.0));
    }
}

double HVNHeader::Version() const
{
    return Data ? Data->Int32Value(kVersionAt) / 100.0 : 0.0;
}

void HVNHeader::Open()
{
    Data = HVNDocumentManager::HVNNewMemoryBlock(kPayloadSize);
    Data->setInt32Value(kVersionAt, 130);
    Data->setInt32Value(kSelectedTabAt, 1);
    SelectedTab = 1;
}

void HVNHeader::Commit()
{
    if (!Data) {
        return;
    }
    Data->setUInt8Value(kShowAllAt, ShowAll ? 1 : 0);
    Data->setInt32Value(kSelectedTabAt, static_cast<int32_t>(SelectedTab));
}

void HVNHeader::Rollback()
{
    if (!Data) {
        return;
    }
    // Any flag byte other than 1 reads as false.
    ShowAll = Data->UInt8Value(kShowAllAt) == 1;
    SelectedTab = Data->Int32Value(kSelectedTabAt);
}

bool HVNHeader::hasBeenChanged()
{
    if (!Data) {
        return false;
    }
    const bool storedShowAll = Data->UInt8Value(kShowAllAt) == 1;
    return storedShowAll != ShowAll || Data->Int32Value(kSelectedTabAt) != SelectedTab;
}

QString HVNHeader::ProvideType()
{
    return QStringLiteral("Hrvn");
}
