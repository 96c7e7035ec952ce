#pragma once

#include "HVNPrefDocument.h"
#include "platform/FolderItem.h"

// The preferences file "Hourvane Preferences" and the one preferences document of the run.
namespace UserDefaults {

// The preferences document, opened (or created) on the first call and the same object on every
// later call.
//
// A preferences file that cannot be read is deleted, the user is told, and the application is
// asked to quit: then, and on every later call of the run, the answer is nil. Something that
// is not a file in its place (a folder, a FIFO) is not deleted: the message names its path,
// and the run ends the same way. An empty file (a creation cut short) is made anew. Callers must
// test for nil and return at once without doing anything further; the run is ending.
//
// When the file does not exist it is created, together with its folder. When it cannot be
// created the writer has shown why, once; the document is still answered and holds the default
// preference, which reading it does not try to store; every write asked for later is refused
// with the writer's message.
HVNPrefDocumentPtr UDGetPreferences();
// The file "Hourvane Preferences" in the preferences folder; it need not exist.
FolderItem UDPreferencesFile();
// Deletes the preferences file when it exists.
void UDDeletePreferenceFile();

// Forgets the document of this run, as if the program had been started again (tests).
void ResetForNewRun();

} // namespace UserDefaults
