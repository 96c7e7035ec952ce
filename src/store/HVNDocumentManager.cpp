/*
 * Allocates payload buffers, and tells the data file from the script file by the ending of a
 * file's name.
 */
#include "HVNDocumentManager.h"

namespace HVNDocumentManager {

MemoryBlockPtr HVNNewMemoryBlock(int64_t size)
{
    // Zero and negative sizes give nullptr, so callers must check the result.
    if (size < 1) {
        return nullptr;
    }
    return std::make_shared<MemoryBlock>(size);
}

QString GetFileIdentifier(const FolderItem& file)
{
    const QString name = file.Name();
    if (name.endsWith(QLatin1String("hvndb"), Qt::CaseInsensitive)) {
        return kDataFileIdentifier;
    }
    if (name.endsWith(QLatin1String("hvns"), Qt::CaseInsensitive)) {
        return kScriptFileIdentifier;
    }
    return QString();
}

} // namespace HVNDocumentManager
