#pragma once

#include "FolderItem.h"

#include <QString>
#include <functional>
#include <optional>

// The open and save dialogs. The widget layer installs the real dialogs; tests install
// answers of their own. With nothing installed every dialog is cancelled.
class FileDialogs
{
public:
    struct SaveRequest
    {
        QString title;
        QString prompt;
        FolderItem initialFolder;
        QString suggestedName;
    };
    using SaveHandler = std::function<std::optional<FolderItem>(const SaveRequest&)>;

    // Answers the chosen file, or nothing when the user cancelled.
    static std::optional<FolderItem> SaveFile(const SaveRequest& request);
    static SaveHandler setSaveHandler(SaveHandler handler);
};
