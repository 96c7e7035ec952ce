// Feeds arbitrary bytes to the data file's reader, which reads them as blocks and damaged
// stretches, keeping the most it can: nothing may crash, hang, leak or read out of bounds. Then the repair
// rescues the file (a copy, then the damaged stretches made free space): the file must read
// cleanly at once with every record the first reading kept, byte for byte, and after a write
// also the new one, with no second copy; and a record deleted then is gone at the next reading.
#include "FuzzFile.h"
#include "documents/HVNDocument.h"
#include "platform/MessageBox.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

using Records = std::map<std::pair<QString, int64_t>, QByteArray>;

// The records of the document with an identifier, by type and identifier, with their payloads.
Records recordsOf(BlockDocument& doc)
{
    Records records;
    for (const QString type : {"TIME", "TMR_", "JOB_", "NOTE"}) {
        if (const BlockTablePtr table = doc.TableOf(type)) {
            table->blocks.ForEach([&](const int64_t& id, const HVNBlockPtr& b) {
                records[{type, id}] = QByteArray(reinterpret_cast<const char*>(b->Data->data()),
                                                 static_cast<qsizetype>(b->Data->Size()));
            });
        }
    }
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MessageBox::setHandler([](const QString&) {});
    const QString path = writeFuzzFile(QStringLiteral("data"), data, size);
    if (path.isEmpty()) {
        return 0;
    }

    Records kept;
    int64_t lost = 0;
    {
        auto reader = std::make_shared<HVNDocument>();
        reader->setReadOnly(true);
        if (!reader->Open(FolderItem(path))) {
            return 0;
        }
        kept = recordsOf(*reader);
        for (const BlockDocument::Damage& d : reader->damage()) {
            if (d.start >= d.end || d.end > static_cast<int64_t>(size)) {
                std::abort(); // stretches lie inside the file
            }
            lost += d.end - d.start;
        }
        if (QFile(path).size() != static_cast<qint64>(size)) {
            std::abort(); // reading wrote nothing
        }
    }

    auto writer = std::make_shared<HVNDocument>();
    if (!writer->Open(FolderItem(path)) || recordsOf(*writer) != kept) {
        std::abort(); // the same bytes read the same way
    }
    if (lost > 0) {
        // The repair frees the damage at once, and the file then reads cleanly to another
        // reader, with every record.
        if (!writer->RepairDamage() || writer->damageOffset() != -1) {
            std::abort();
        }
        auto repaired = std::make_shared<HVNDocument>();
        repaired->setReadOnly(true);
        if (!repaired->Open(FolderItem(path)) || repaired->damageOffset() != -1 ||
            recordsOf(*repaired) != kept) {
            std::abort();
        }
    }
    auto entry = writer->NewTimeCard();
    entry->Rate = 12.5;
    const bool written = entry->DoCommit();
    const std::pair<QString, int64_t> key{QStringLiteral("TIME"), entry->ID()};
    const QByteArray payload(reinterpret_cast<const char*>(entry->Data->data()),
                             static_cast<qsizetype>(entry->Data->Size()));
    writer->Close();
    writer.reset();
    if (!written) {
        std::abort(); // nothing stands in the way of a write here
    }
    const QString folder = QFileInfo(path).path();
    if (lost > 0 && !QFile::exists(folder + QStringLiteral("/~data"))) {
        std::abort(); // a damaged file is copied before anything is written
    }
    if (QFile::exists(folder + QStringLiteral("/~data 2"))) {
        std::abort(); // once
    }

    auto again = std::make_shared<HVNDocument>();
    if (!again->Open(FolderItem(path)) || again->damageOffset() != -1) {
        std::abort(); // the rescued file reads cleanly
    }
    Records expected = kept;
    expected[key] = payload;
    if (recordsOf(*again) != expected) {
        std::abort(); // every record kept, byte for byte, and the new one
    }
    // A deleted record stays deleted, whatever older copies of it the file held.
    const HVNBlockPtr first = again->TableOf(QStringLiteral("TIME"))->blocks.EntryAt(0).second;
    const int64_t deleted = first ? first->ID() : 0;
    if (!first || !first->Delete()) {
        std::abort();
    }
    expected.erase({QStringLiteral("TIME"), deleted});
    again->Close();
    auto last = std::make_shared<HVNDocument>();
    last->setReadOnly(true);
    if (!last->Open(FolderItem(path)) || last->damageOffset() != -1 ||
        recordsOf(*last) != expected) {
        std::abort();
    }
    return 0;
}
