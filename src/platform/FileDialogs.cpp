/*
 * Keeps one save handler in a function-local static: SaveFile answers nothing until one is set,
 * and setSaveHandler returns the handler it replaces.
 */
#include "FileDialogs.h"

namespace {
FileDialogs::SaveHandler& saveHandler()
{
    static FileDialogs::SaveHandler handler;
    return handler;
}
} // namespace

std::optional<FolderItem> FileDialogs::SaveFile(const SaveRequest& request)
{
    if (!saveHandler()) {
        return std::nullopt;
    }
    return saveHandler()(request);
}

FileDialogs::SaveHandler FileDialogs::setSaveHandler(SaveHandler handler)
{
    SaveHandler previous = std::move(saveHandler());
    saveHandler() = std::move(handler);
    return previous;
}
