#pragma once

#include "documents/HVNDocument.h"
#include "platform/FolderItem.h"

#include <QMainWindow>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// The File Doctor: the user chooses a data file ("Choose...") and repairs it ("Quick Repair"):
// the file is opened with a new document in repair mode, which writes a missing settings
// block, frees surplus ones, and cuts off a damaged end after copying the whole file beside it
// ("~" before its name); the document is closed again at once, so the file is free for a main
// window. A file that a window of the program has open is not repaired.
//
// A resizable window of 600 × 400 whose controls keep their place; the opener shows it. Several
// may be open, each with its own choice. Ctrl+W closes it.
class FileDoctorWindow : public QMainWindow
{
    Q_OBJECT

public:
    FileDoctorWindow();

    QPushButton* SelectFileButton() const { return mSelectFileButton; }
    QLabel* FilePathLabel() const { return mFilePathLabel; }
    QPushButton* PushButton1() const { return mPushButton1; }

    // Answers whether a window of the program has the file open. Set by the opener; unset, no
    // file counts as open.
    std::function<bool(const FolderItem& file)> FileInUse;

    // The document of the last repair (closed), and the file last chosen.
    HVNDocumentPtr databaseDocument;
    std::optional<FolderItem> selectedFile;

    void SelectFileButton_Action();
    void PushButton1_Action();
    bool FileClose_Action();

    static const QString kNoFileSelected;

private:
    void CreateControls();
    void AddMenuHandlers();
    void showSelectedFile();

    QPushButton* mSelectFileButton = nullptr;
    QLabel* mFilePathLabel = nullptr;
    QPushButton* mPushButton1 = nullptr;
};
