// Feeds arbitrary bytes to the preferences file's document: nothing may crash, hang, leak or
// read out of bounds. A file that opens gives its preference; writing another one leaves a
// file that reads cleanly with the value written.
#include "FuzzFile.h"
#include "documents/HVNPrefDocument.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MessageBox::setHandler([](const QString&) {});
    const QString path = writeFuzzFile(QStringLiteral("Hourvane Preferences"), data, size);
    if (path.isEmpty()) {
        return 0;
    }

    auto prefs = std::make_shared<HVNPrefDocument>();
    if (!prefs->Open(FolderItem(path))) {
        return 0;
    }
    bool written = false;
    const bool value = prefs->CheckForUpdate(&written);
    if (!written || !prefs->setCheckForUpdate(!value)) {
        std::abort(); // nothing stands in the way of a write here
    }
    prefs.reset();

    auto again = std::make_shared<HVNPrefDocument>();
    if (!again->Open(FolderItem(path)) || again->damageOffset() != -1) {
        std::abort(); // what was written reads cleanly
    }
    if (again->CheckForUpdate() != !value) {
        std::abort(); // and holds the value written
    }
    return 0;
}
