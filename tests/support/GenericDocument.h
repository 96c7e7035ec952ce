/*
 * Maps each block type of the data file to a block object, so the block engine can open such files
 * in tests. Header and free blocks get their real classes. Record types get a GenericRecord whose
 * payload is only a memory block of the type's size. The document reports version 1.3, signature
 * "Hrvn" and a 256-byte header, and lets "TIME" and "TMR_" share one identifier space.
 */
#pragma once

// A document that reads the data file's block types as plain records of the right payload
// sizes, with no record fields: enough to exercise the block engine on realistic files.

#include "store/BlockDocument.h"
#include "store/HVNDocumentManager.h"
#include "store/HVNFreeBlock.h"
#include "store/HVNHeader.h"

class GenericRecord : public HVNBlock
{
public:
    GenericRecord(QString type, int64_t size, bool storesId)
        : mType(std::move(type)), mSize(size), mStoresId(storesId)
    {
    }

protected:
    void Open() override
    {
        Data = HVNDocumentManager::HVNNewMemoryBlock(mSize);
        if (mStoresId) {
            // The identifier is kept at the start of the payload; "ExSt" blocks have none.
            BlockIDLocation = 0;
        }
    }
    // Each commit adds one to the double at payload offset 8.
    void Commit() override { Data->setDoubleValue(8, Data->DoubleValue(8) + 1); }
    // A change is reported only when the int32 at offset 4 is nonzero; with no Data the record
    // counts as unchanged.
    bool hasBeenChanged() override { return Data && Data->Int32Value(4) != 0; }
    QString ProvideType() override { return mType; }

private:
    QString mType;
    int64_t mSize;
    bool mStoresId;
};

class GenericDocument : public BlockDocument
{
protected:
    HVNBlockPtr NewBlockForType(const QString& type) override
    {
        if (type == QLatin1String("Hrvn")) {
            return HVNBlock::Make<HVNHeader>();
        }
        if (type == QLatin1String("FREE")) {
            return HVNBlock::Make<HVNFreeBlock>();
        }
        if (type == QLatin1String("TIME") || type == QLatin1String("TMR_")) {
            return HVNBlock::Make<GenericRecord>(type, 64, true);
        }
        if (type == QLatin1String("JOB_")) {
            return HVNBlock::Make<GenericRecord>(type, 512, true);
        }
        if (type == QLatin1String("NOTE")) {
            return HVNBlock::Make<GenericRecord>(type, 280, true);
        }
        if (type == QLatin1String("ExSt")) {
            return HVNBlock::Make<GenericRecord>(type, 512, false);
        }
        // Any other type yields no block.
        return nullptr;
    }
    double ProvideCurrentVersion() override { return 1.3; }
    QString ProvideHeaderSignature() override { return QStringLiteral("Hrvn"); }
    int64_t ProvideSizeForHeader() override { return 256; }
    double ProvideVersionFromHeader(HVNBlock& header) override
    {
        return static_cast<HVNHeader&>(header).Version();
    }
    QStringList TypesSharingIdentifiers(const QString& type) override
    {
        if (type == QLatin1String("TIME") || type == QLatin1String("TMR_")) {
            return {QStringLiteral("TIME"), QStringLiteral("TMR_")};
        }
        return {type};
    }
};
