#pragma once

#include "platform/MemoryBlock.h"

#include <cstdint>

// Makes every payload buffer of the program.
namespace HVNDocumentManager {

// A new zero-filled buffer of exactly `size` bytes with big-endian access; nullptr for a size
// below 1.
MemoryBlockPtr HVNNewMemoryBlock(int64_t size);

} // namespace HVNDocumentManager
