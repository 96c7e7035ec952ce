#pragma once

#include "platform/Date.h"
#include "store/HVNBlock.h"

#include <cstdint>
#include <memory>

// The data file's settings block ("ExSt", 512-byte payload): the main window's last calendar
// selection and job filter. It stores no identifier; the document finds it as its
// ExpandedSettings.
//
// Payload (big-endian): 0 LastSelDate (total seconds, double), 8 LastDateRunLength (int32),
// 12 LastJobSelected (int32), 16-511 reserved.
class HVNExpandedSettingsBlock : public HVNBlock
{
public:
    static constexpr int64_t kPayloadSize = 512;

    // Number of days of the saved calendar selection.
    int64_t LastDateRunLength = 1;
    // The saved job filter, -1 for all jobs. 0 in a new block: no job has that identifier,
    // so restoring it leaves the job menu as it is.
    int64_t LastJobSelected = 0;
    // The earliest day of the saved calendar selection; a new block holds the moment it was
    // made.
    Date LastSelDate = Date::fromTotalSeconds(0);

protected:
    void Commit() override;
    bool hasBeenChanged() override;
    void Open() override;
    QString ProvideType() override;
    void Rollback() override;
};

using HVNExpandedSettingsBlockPtr = std::shared_ptr<HVNExpandedSettingsBlock>;
