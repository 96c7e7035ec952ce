#pragma once

#include "store/FieldLimits.h"
#include "store/HVNBlock.h"
#include "store/StoredText.h"

#include <QString>
#include <memory>

// A note text that time entries point to by its identifier. Stored as a "NOTE" block with a
// 280-byte payload: 0 identifier (int32), 4-23 reserved, 24 Text (256-byte zero-terminated
// UTF-8, ending the payload).
class HVNNoteBlock : public HVNBlock
{
public:
    static constexpr int64_t kPayloadSize = 280;

    // The note, cut whenever it is set to what its field keeps (255 bytes).
    StoredText Text{FieldLimits::kNoteBytes};

protected:
    void Commit() override;
    // The text is compared ignoring letter case.
    bool hasBeenChanged() override;
    void Open() override;
    QString ProvideType() override;
    void Rollback() override;
};

using HVNNoteBlockPtr = std::shared_ptr<HVNNoteBlock>;
