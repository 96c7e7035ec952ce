#pragma once

#include "platform/FolderItem.h"
#include "platform/MemoryBlock.h"

#include <QString>
#include <cstdint>

// Makes every payload buffer of the program, and names the kind of a file.
namespace HVNDocumentManager {

// The type identifiers of the program's data file and script file.
inline const QString kDataFileIdentifier = QStringLiteral("org.hourvane.data");
inline const QString kScriptFileIdentifier = QStringLiteral("org.hourvane.script");

// A new zero-filled buffer of exactly `size` bytes with big-endian access; nullptr for a size
// below 1.
MemoryBlockPtr HVNNewMemoryBlock(int64_t size);

// The type identifier of a file by the ending of its name: the data file's for a name ending
// in "hvndb", the script file's for one ending in "hvns", otherwise the empty string. The
// endings are tested without the dot and ignoring letter case.
QString GetFileIdentifier(const FolderItem& file);

} // namespace HVNDocumentManager
