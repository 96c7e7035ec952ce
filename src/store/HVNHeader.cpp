#include "HVNHeader.h"

#include "HVNDocumentManager.h"

#include <cmath>

namespace {
constexpr int64_t kVersionAt = 0;
constexpr int64_t kShowAllAt = 4;
constexpr int64_t kSelectedTabAt = 5;

int32_t truncatedToInt32(double v)
{
    if (std::isnan(v)) {
        return 0;
    }
    const double t = std::trunc(v);
    if (t >= 2147483647.0) {
        return 2147483647;
    }
    if (t <= -2147483648.0) {
        return -2147483647 - 1;
    }
    return static_cast<int32_t>(t);
}
} // namespace

void HVNHeader::setVersion(double version)
{
    if (Data) {
        Data->setInt32Value(kVersionAt, truncatedToInt32(version * 100.0));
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
