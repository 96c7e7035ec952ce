#include "UserDefaults.h"

#include "platform/BrenvikKit.h"
#include "platform/MessageBox.h"
#include "platform/SystemServices.h"

namespace {

struct RunState
{
    HVNPrefDocumentPtr mUserDefaultsDocument;
    // Set once an unreadable file has ended the run: nothing may use the preferences then.
    bool mQuitting = false;
};

RunState& run()
{
    static RunState state;
    return state;
}

} // namespace

namespace UserDefaults {

HVNPrefDocumentPtr UDGetPreferences()
{
    RunState& state = run();
    if (state.mQuitting) {
        return nullptr;
    }
    if (state.mUserDefaultsDocument) {
        return state.mUserDefaultsDocument;
    }
    auto document = std::make_shared<HVNPrefDocument>();
    const FolderItem file = UDPreferencesFile();
    if (file.Exists() && !file.isFile()) {
        // A folder, a FIFO or a device in the file's place is not ours to delete, and reading
        // a FIFO would wait for ever.
        state.mQuitting = true;
        MessageBox::Show(QStringLiteral("The preferences file ") + file.NativePath() +
                         QStringLiteral(" is not a file, so it cannot be read. Move it out of "
                                        "the way and start Hourvane again."));
        Quit::Request(0);
        return nullptr;
    }
    // An empty file is what a creation cut short by a crash leaves: it is made anew.
    if (file.Exists() && file.Length() > 0) {
        if (!document->Open(file)) {
            UDDeletePreferenceFile();
            state.mQuitting = true;
            MessageBox::Show(
                QStringLiteral("The preferences file could not be read.  It has been deleted and "
                               "a new one will be created in it's place on next launch."));
            Quit::Request(0);
            return nullptr;
        }
    } else {
        const FolderItem folder = file.Parent();
        if (!folder.Exists()) {
            folder.CreateAsFolder(); // a failure shows when the file is created
        }
        document->Create(file);
    }
    state.mUserDefaultsDocument = document;
    return document;
}

FolderItem UDPreferencesFile()
{
    return BrenvikKit::PreferencesFolder().Child(QStringLiteral("Hourvane Preferences"));
}

void UDDeletePreferenceFile()
{
    const FolderItem file = UDPreferencesFile();
    if (file.Exists()) {
        file.Delete();
    }
}

void ResetForNewRun()
{
    run() = RunState();
}

} // namespace UserDefaults
