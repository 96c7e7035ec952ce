#pragma once

#include "HVNBlock.h"

// The header block that opens every block file: the format version, and the main window's
// view mode and flag.
class HVNHeader : public HVNBlock
{
public:
    static constexpr int64_t kPayloadSize = 256;

    // Stores version x 100, truncated toward zero.
    void setVersion(double version);
    double Version() const;

    bool ShowAll = false;
    int64_t SelectedTab = 1;

protected:
    void Commit() override;
    bool hasBeenChanged() override;
    void Open() override;
    QString ProvideType() override;
    void Rollback() override;
};
