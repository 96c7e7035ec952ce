/*
 * Maps the Pref block's one flag to byte 0 of its 1024-byte payload: Commit writes 1 or 0,
 * Rollback reads it back, and hasBeenChanged compares the two.
 */
#include "HVNUserDefaultsBlock.h"

#include "store/HVNDocumentManager.h"

namespace {
constexpr int64_t kCheckForUpdateAt = 0;
} // namespace

void HVNUserDefaultsBlock::Open()
{
    Data = HVNDocumentManager::HVNNewMemoryBlock(kPayloadSize);
    CheckForUpdate = true;
    mBlockID = kIdentifier;
}

void HVNUserDefaultsBlock::Commit()
{
    if (Data) {
        Data->setUInt8Value(kCheckForUpdateAt, CheckForUpdate ? 1 : 0);
    }
}

void HVNUserDefaultsBlock::Rollback()
{
    if (Data) {
        // Any byte other than 1, such as 2, reads as false.
        CheckForUpdate = Data->UInt8Value(kCheckForUpdateAt) == 1;
    }
}

bool HVNUserDefaultsBlock::hasBeenChanged()
{
    return Data && Data->UInt8Value(kCheckForUpdateAt) != (CheckForUpdate ? 1 : 0);
}

QString HVNUserDefaultsBlock::ProvideType()
{
    return QStringLiteral("Pref");
}
