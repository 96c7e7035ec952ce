#pragma once

#include "FolderItem.h"
#include "Seam.h"

#include <QString>
#include <optional>

// The open and save dialogs. With nothing installed every dialog is cancelled.
class FileDialogs
{
public:
    struct SaveRequest
    {
        QString title;
        QString prompt;
        FolderItem initialFolder;
        QString suggestedName;
        // The captions of the save and cancel buttons; empty keeps the dialog's own.
        QString actionCaption;
        QString cancelCaption;
        // The name of a declared file type (FileTypes) whose files the dialog lists, and whose
        // extension a name typed without one gets; empty lists every file.
        QString fileType;
    };
    using SaveService = Seam<SaveRequest, std::optional<FolderItem>(const SaveRequest&)>;
    using SaveHandler = SaveService::Handler;

    // Answers the chosen file, or nothing when the user cancelled.
    static std::optional<FolderItem> SaveFile(const SaveRequest& request)
    {
        return SaveService::callOr([](const SaveRequest&) { return std::optional<FolderItem>(); },
                                   request);
    }
    static SaveHandler setSaveHandler(SaveHandler handler)
    {
        return SaveService::set(std::move(handler));
    }

    // Choosing an existing file of any type to open.
    struct OpenRequest
    {
        QString title;
        FolderItem initialFolder;
    };
    using OpenService = Seam<OpenRequest, std::optional<FolderItem>(const OpenRequest&)>;
    using OpenHandler = OpenService::Handler;

    // Answers the chosen file, or nothing when the user cancelled.
    static std::optional<FolderItem> OpenFile(const OpenRequest& request)
    {
        return OpenService::callOr([](const OpenRequest&) { return std::optional<FolderItem>(); },
                                   request);
    }
    static OpenHandler setOpenHandler(OpenHandler handler)
    {
        return OpenService::set(std::move(handler));
    }
};
