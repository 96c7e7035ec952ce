#pragma once

#include "HVNBlock.h"

// Marks the space of a deleted block; its payload is the deleted block's bytes, unchanged.
class HVNFreeBlock : public HVNBlock
{
protected:
    QString ProvideType() override { return QStringLiteral("FREE"); }
};
