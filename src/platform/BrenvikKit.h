#pragma once

#include "FolderItem.h"

// Where the program keeps its files. A portable data folder beside the application (or on the
// desktop) takes the place of the user's documents and preferences folders when it exists.
class BrenvikKit
{
public:
    // The folder that holds the data file.
    static FolderItem DocumentsFolder();
    // The folder that holds the preferences file.
    static FolderItem PreferencesFolder();
    // The portable data folder in use, or a null item when there is none.
    static FolderItem PortableDataFolder();

    // The folder of the program's pictures and help book: "share/hourvane" in the folder above
    // the application's, where the program is installed; the source tree's "resources" folder
    // when that does not exist (a program run from the build tree).
    static FolderItem ResourcesFolder();

    // The folder in which the application lies. Tests put it elsewhere; a null item goes back
    // to the real one.
    static FolderItem ApplicationFolder();
    static void setApplicationFolder(const FolderItem& folder);
};
