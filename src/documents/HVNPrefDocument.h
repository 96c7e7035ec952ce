#pragma once

#include "store/BlockDocument.h"
#include "store/HVNHeader.h"

#include <memory>

// The preferences file's document: a block file holding the header block and one "Pref" block
// with the one preference, CheckForUpdate. Settings blocks found in it are read as plain
// blocks and never written.
class HVNPrefDocument : public BlockDocument
{
public:
    // The preference (true unless set otherwise). Reading it also writes the "Pref" block, so
    // the first read in a new file stores the default. `written`, when given, tells whether
    // that write succeeded; the writer has shown why when it did not. When the file could not
    // be created, nothing is written (the creation's message has been shown).
    bool CheckForUpdate(bool* written = nullptr);
    std::shared_ptr<HVNHeader> myHeader() const;
    // Stores the preference; answers false when it could not be written.
    bool setCheckForUpdate(bool value);

protected:
    HVNBlockPtr NewBlockForType(const QString& type) override;
    double ProvideCurrentVersion() override;
    QString ProvideHeaderSignature() override;
    int64_t ProvideSizeForHeader() override;
    double ProvideVersionFromHeader(HVNBlock& header) override;
    QStringList ProvideBlockTypes() override;
    QString FileKind() const override;
    QString ReopenAdvice() const override;
    // The application holds it for the whole run, and a second copy of the program stops
    // before it opens it.
    bool UsesLockFile() const override { return false; }
};

using HVNPrefDocumentPtr = std::shared_ptr<HVNPrefDocument>;
