#include "HVNDocumentManager.h"

namespace HVNDocumentManager {

MemoryBlockPtr HVNNewMemoryBlock(int64_t size)
{
    if (size < 1) {
        return nullptr;
    }
    return std::make_shared<MemoryBlock>(size);
}

} // namespace HVNDocumentManager
