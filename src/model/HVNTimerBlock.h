#pragma once

#include "HVNTimeCard.h"

// The running timer's pending entry: a time entry in every field and in its payload, stored
// under the block type "TMR_" so that the document keeps it apart from the finished entries.
class HVNTimerBlock : public HVNTimeCard
{
public:
    using HVNTimeCard::HVNTimeCard;

protected:
    QString ProvideType() override;
};

using HVNTimerBlockPtr = std::shared_ptr<HVNTimerBlock>;
