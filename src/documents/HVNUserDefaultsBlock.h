#pragma once

#include "store/HVNBlock.h"

#include <memory>

// The preferences file's one record ("Pref", 1024-byte payload): byte 0 holds CheckForUpdate
// (1 true, 0 false), the rest is reserved. Its identifier is always 1000 and is not stored.
class HVNUserDefaultsBlock : public HVNBlock
{
public:
    static constexpr int64_t kPayloadSize = 1024;
    static constexpr int64_t kIdentifier = 1000;

    bool CheckForUpdate = true;

protected:
    void Commit() override;
    bool hasBeenChanged() override;
    void Open() override;
    QString ProvideType() override;
    void Rollback() override;
};

using HVNUserDefaultsBlockPtr = std::shared_ptr<HVNUserDefaultsBlock>;
