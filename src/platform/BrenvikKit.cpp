/*
 * Resolves the program's folders from the application folder, a portable data folder and the
 * platform's writable standard locations. PortableDataFolder is searched afresh on each call.
 * DocumentsFolder and PreferencesFolder take a child of it, falling back to a standard location
 * when there is none. The application folder can be replaced through a function-local static that
 * setApplicationFolder writes.
 */
#include "BrenvikKit.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace {

FolderItem& applicationFolderOverride()
{
    // Null until set; a null value means no override.
    static FolderItem folder;
    return folder;
}

FolderItem standardFolder(QStandardPaths::StandardLocation location)
{
    return FolderItem(QStandardPaths::writableLocation(location));
}

FolderItem portableChild(const QString& childName, QStandardPaths::StandardLocation fallback)
{
    const FolderItem portable = BrenvikKit::PortableDataFolder();
    if (portable.isNull()) {
        return standardFolder(fallback);
    }
    const FolderItem child = portable.Child(childName);
    if (!child.Exists()) {
        child.CreateAsFolder(); // the answer stands even if this fails
    }
    return child;
}

} // namespace

FolderItem BrenvikKit::PortableDataFolder()
{
    const FolderItem appFolder = ApplicationFolder();
    FolderItem candidate = appFolder.Child(QStringLiteral("Brenvik Mobile Data"));
    // Searched in this order: "Brenvik Mobile Data" beside the application, "devuser" beside it,
    // then "devuser" on the desktop; the first that exists wins.
    if (!candidate.Exists()) {
        candidate = appFolder.Child(QStringLiteral("devuser"));
    }
    if (!candidate.Exists()) {
        candidate =
            standardFolder(QStandardPaths::DesktopLocation).Child(QStringLiteral("devuser"));
    }
    return candidate.Exists() ? candidate : FolderItem();
}

FolderItem BrenvikKit::DocumentsFolder()
{
    return portableChild(QStringLiteral("Documents"), QStandardPaths::DocumentsLocation);
}

FolderItem BrenvikKit::PreferencesFolder()
{
    return portableChild(QStringLiteral("Preferences"), QStandardPaths::GenericConfigLocation);
}

FolderItem BrenvikKit::ResourcesFolder()
{
    const FolderItem installed = ApplicationFolder()
                                     .Parent()
                                     .Child(QStringLiteral("share"))
                                     .Child(QStringLiteral("hourvane"));
    // isFolder rather than Exists: a file of that name falls back to the source tree.
    if (installed.isFolder()) {
        return installed;
    }
    return FolderItem(QStringLiteral(HOURVANE_SOURCE_RESOURCES));
}

FolderItem BrenvikKit::ApplicationFolder()
{
    if (!applicationFolderOverride().isNull()) {
        return applicationFolderOverride();
    }
    return FolderItem(QCoreApplication::applicationDirPath());
}

void BrenvikKit::setApplicationFolder(const FolderItem& folder)
{
    applicationFolderOverride() = folder;
}
