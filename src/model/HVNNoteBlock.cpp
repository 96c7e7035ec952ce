#include "HVNNoteBlock.h"

#include "store/HVNDocumentManager.h"

namespace {
constexpr int64_t kIdAt = 0;
constexpr int64_t kTextAt = 24;
constexpr int64_t kTextWidth = 256;
} // namespace

void HVNNoteBlock::Open()
{
    Data = HVNDocumentManager::HVNNewMemoryBlock(kPayloadSize);
    BlockIDLocation = kIdAt;
}

void HVNNoteBlock::Commit()
{
    if (Data) {
        // Cut to 255 bytes at a character boundary: the field ends the payload.
        Data->setCStringField(kTextAt, kTextWidth, Text.isEmpty() ? QStringLiteral(" ") : Text);
    }
}

void HVNNoteBlock::Rollback()
{
    if (Data) {
        Text = Data->CStringField(kTextAt, kTextWidth);
    }
}

bool HVNNoteBlock::hasBeenChanged()
{
    return Data && QString::compare(Data->CStringField(kTextAt, kTextWidth), Text,
                                    Qt::CaseInsensitive) != 0;
}

QString HVNNoteBlock::ProvideType()
{
    return QStringLiteral("NOTE");
}
