/*
 * Keeps a note's text in a 280-byte payload. Commit writes the text, Rollback reads it back, and
 * hasBeenChanged compares the two.
 */
#include "HVNNoteBlock.h"

#include "store/HVNDocumentManager.h"

namespace {
constexpr int64_t kIdAt = 0;
constexpr int64_t kTextAt = 24;
constexpr int64_t kTextWidth = FieldLimits::kNoteBytes + 1;
} // namespace

void HVNNoteBlock::Open()
{
    Data = HVNDocumentManager::HVNNewMemoryBlock(kPayloadSize);
    BlockIDLocation = kIdAt;
}

void HVNNoteBlock::Commit()
{
    if (Data) {
        // The field ends the payload.
        Data->setCStringField(kTextAt, kTextWidth, Text.isEmpty() ? QStringLiteral(" ") : Text);
    }
}

void HVNNoteBlock::Rollback()
{
    if (Data) {
        Text.setRead(Data->CStringField(kTextAt, kTextWidth));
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
