/*
 * Gives the timer's pending entry its own stored block type.
 */
#include "HVNTimerBlock.h"

QString HVNTimerBlock::ProvideType()
{
    return QStringLiteral("TMR_");
}
