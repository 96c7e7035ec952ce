// Feeds arbitrary bytes to the block file reader through a real file, then writes to whatever
// was read and reads the result again: nothing may crash, hang, leak or read out of bounds,
// and after the first write the file must read cleanly to its end.
#include "platform/MessageBox.h"
#include "support/GenericDocument.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString workFolder()
{
    static const QString folder = [] {
        const QString base =
            QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString f = base + QStringLiteral("/hourvane-fuzz-%1").arg(::getpid());
        QDir().mkpath(f);
        return f;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MessageBox::setHandler([](const QString&) {});
    const QString folder = workFolder();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/data");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            return 0;
        }
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    auto doc = std::make_shared<GenericDocument>();
    if (doc->Open(FolderItem(path))) {
        for (const QString& type : doc->TableTypes()) {
            if (BlockTablePtr table = doc->TableOf(type)) {
                table->blocks.ForEach([](const int64_t&, const HVNBlockPtr& b) { b->isChanged(); });
            }
        }
        // A new entry goes to the end of the file, after any damaged tail has been cut off.
        auto entry = HVNBlock::Make<GenericRecord>(QStringLiteral("TIME"), 64, true);
        entry->setDocument(doc);
        entry->init();
        const bool written = entry->DoCommit();
        const int64_t id = entry->ID();
        if (BlockTablePtr jobs = doc->TableOf(QStringLiteral("JOB_"));
            jobs && jobs->blocks.Count()) {
            jobs->blocks.EntryAt(0).second->Delete();
        }
        doc->Close();

        auto again = std::make_shared<GenericDocument>();
        if (!again->Open(FolderItem(path)) || again->damageOffset() != -1) {
            std::abort(); // what was written must read cleanly
        }
        if (written && !again->FindBlock(QStringLiteral("TIME"), id)) {
            std::abort(); // a committed entry must be found again
        }
        again->Close();
    } else {
        doc->Close();
    }
    return 0;
}
