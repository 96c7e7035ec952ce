/*
 * Serves the preferences file as a block document. The Provide methods and NewBlockForType tell
 * the base class which block types the file holds and how to read its header. The two public
 * methods find or create the single Pref block with identifier 1000, read or change its flag, and
 * commit it at once.
 */
#include "HVNPrefDocument.h"

#include "HVNUserDefaultsBlock.h"

namespace {
const QString kPrefType = QStringLiteral("Pref");
} // namespace

bool HVNPrefDocument::CheckForUpdate(bool* written)
{
    const auto block = std::dynamic_pointer_cast<HVNUserDefaultsBlock>(
        FindOrCreateBlock(kPrefType, HVNUserDefaultsBlock::kIdentifier));
    if (!block) {
        if (written) {
            *written = false;
        }
        // Without a block, the default true is answered and nothing counts as written.
        return true;
    }
    // A file that could not be made has no header, and its writer has told the user so: the
    // default is answered without a second try that would only repeat that message.
    const bool ok = Header && block->DoCommit();
    if (written) {
        *written = ok;
    }
    // The value held in memory is answered even when the write failed.
    return block->CheckForUpdate;
}

std::shared_ptr<HVNHeader> HVNPrefDocument::myHeader() const
{
    return std::dynamic_pointer_cast<HVNHeader>(Header);
}

bool HVNPrefDocument::setCheckForUpdate(bool value)
{
    const auto block = std::dynamic_pointer_cast<HVNUserDefaultsBlock>(
        FindOrCreateBlock(kPrefType, HVNUserDefaultsBlock::kIdentifier));
    if (!block) {
        return false;
    }
    block->CheckForUpdate = value;
    return block->DoCommit();
}

HVNBlockPtr HVNPrefDocument::NewBlockForType(const QString& type)
{
    if (type == QLatin1String("Hrvn")) {
        return HVNBlock::Make<HVNHeader>();
    }
    if (type == QLatin1String("ExSt")) {
        // Settings blocks are loaded as plain HVNBlock rather than HVNExpandedSettingsBlock, so
        // this document reads none of their fields.
        return HVNBlock::Make<HVNBlock>();
    }
    if (type == kPrefType) {
        return HVNBlock::Make<HVNUserDefaultsBlock>();
    }
    return nullptr;
}

double HVNPrefDocument::ProvideCurrentVersion()
{
    return 1.3;
}

QString HVNPrefDocument::ProvideHeaderSignature()
{
    return QStringLiteral("Hrvn");
}

int64_t HVNPrefDocument::ProvideSizeForHeader()
{
    return HVNHeader::kPayloadSize;
}

double HVNPrefDocument::ProvideVersionFromHeader(HVNBlock& header)
{
    const auto* h = dynamic_cast<HVNHeader*>(&header);
    // Any block that is not an HVNHeader yields version 0.
    return h ? h->Version() : 0;
}

QStringList HVNPrefDocument::ProvideBlockTypes()
{
    return {QStringLiteral("Hrvn"), QStringLiteral("ExSt"), kPrefType};
}

QString HVNPrefDocument::FileKind() const
{
    return QStringLiteral("preferences file");
}

QString HVNPrefDocument::ReopenAdvice() const
{
    return QStringLiteral("Quit Hourvane and start it again.");
}
