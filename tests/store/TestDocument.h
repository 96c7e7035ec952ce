#pragma once

#include "support/GenericDocument.h"

// A record with a 16-byte payload: its identifier at 0 and one number at 4.
class TestRecord : public HVNBlock
{
public:
    explicit TestRecord(QString type = QStringLiteral("RECD")) : mType(std::move(type)) {}

    int32_t Value = 0;
    int rollbacks = 0;

protected:
    void Open() override
    {
        Data = HVNDocumentManager::HVNNewMemoryBlock(16);
        BlockIDLocation = 0;
    }
    void Commit() override { Data->setInt32Value(4, Value); }
    void Rollback() override
    {
        Value = Data->Int32Value(4);
        ++rollbacks;
    }
    bool hasBeenChanged() override { return Data->Int32Value(4) != Value; }
    QString ProvideType() override { return mType; }

private:
    QString mType;
};

// A record whose class fixes its identifier, like the preferences block.
class FixedIdRecord : public HVNBlock
{
protected:
    void Open() override
    {
        Data = HVNDocumentManager::HVNNewMemoryBlock(4);
        mBlockID = 1000;
    }
    QString ProvideType() override { return QStringLiteral("FIXD"); }
};

// A document with the data file's header and block types, plus test records under "RECD",
// "TIME" and "TMR_" (the last two sharing one range of identifiers) and "FIXD".
class TestDocument : public GenericDocument
{
public:
    static std::shared_ptr<TestDocument> New() { return std::make_shared<TestDocument>(); }

    double convertibleVersion = -1;

protected:
    HVNBlockPtr NewBlockForType(const QString& type) override
    {
        if (type == "RECD" || type == "TIME" || type == "TMR_") {
            return HVNBlock::Make<TestRecord>(type);
        }
        if (type == "FIXD") {
            return HVNBlock::Make<FixedIdRecord>();
        }
        return GenericDocument::NewBlockForType(type);
    }
    bool CanConvertDocumentVersion(double version) override
    {
        return version == convertibleVersion;
    }
};

inline std::shared_ptr<TestRecord> newRecord(const std::shared_ptr<TestDocument>& doc,
                                             const QString& type = QStringLiteral("RECD"))
{
    auto r = HVNBlock::Make<TestRecord>(type);
    r->setDocument(doc);
    r->init();
    return r;
}
