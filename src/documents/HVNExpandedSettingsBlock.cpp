/*
 * Keeps the settings block's three fields in step with its 512-byte payload. Open gives a new
 * block an empty payload and defaults, Commit writes the fields at bytes 0, 8 and 12, and Rollback
 * reads them back. hasBeenChanged compares the two, so a write is needed only when they differ.
 */
#include "HVNExpandedSettingsBlock.h"

#include "store/FieldLimits.h"
#include "store/HVNDocumentManager.h"

namespace {
constexpr int64_t kLastSelDateAt = 0;
constexpr int64_t kLastDateRunLengthAt = 8;
constexpr int64_t kLastJobSelectedAt = 12;
} // namespace

void HVNExpandedSettingsBlock::Open()
{
    Data = HVNDocumentManager::HVNNewMemoryBlock(kPayloadSize);
    LastDateRunLength = 1;
    LastSelDate = Date();
}

void HVNExpandedSettingsBlock::Commit()
{
    if (Data) {
        Data->setDoubleValue(kLastSelDateAt, LastSelDate.TotalSeconds());
        // The fields are int64 but these slots hold four bytes, so both values pass through
        // FieldLimits::clampTo<int32_t> before they are stored.
        Data->setInt32Value(kLastDateRunLengthAt, FieldLimits::clampTo<int32_t>(LastDateRunLength));
        Data->setInt32Value(kLastJobSelectedAt, FieldLimits::clampTo<int32_t>(LastJobSelected));
    }
}

void HVNExpandedSettingsBlock::Rollback()
{
    if (Data) {
        LastSelDate.setTotalSeconds(Data->DoubleValue(kLastSelDateAt));
        LastDateRunLength = Data->Int32Value(kLastDateRunLengthAt);
        LastJobSelected = Data->Int32Value(kLastJobSelectedAt);
    }
}

bool HVNExpandedSettingsBlock::hasBeenChanged()
{
    return Data && (Data->DoubleValue(kLastSelDateAt) != LastSelDate.TotalSeconds() ||
                    Data->Int32Value(kLastDateRunLengthAt) != LastDateRunLength ||
                    Data->Int32Value(kLastJobSelectedAt) != LastJobSelected);
}

QString HVNExpandedSettingsBlock::ProvideType()
{
    return QStringLiteral("ExSt");
}
