#include "FileDoctorWindow.h"

#include "platform/BrenvikKit.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/widgets/CanvasKit.h"
#include "platform/widgets/MenuHandlers.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

const QString FileDoctorWindow::kNoFileSelected = QStringLiteral("no file selected");

FileDoctorWindow::FileDoctorWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Hourvane File Doctor"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The content area below the menu bar (which the application attaches) is 600 x 400 at
    // least, so that the bar takes no room from the controls: the window grows by its height.
    auto* content = new QWidget(this);
    content->setMinimumSize(600, 400);
    setCentralWidget(content);
    resize(600, 400);
    CreateControls();
    AddMenuHandlers();
}

void FileDoctorWindow::CreateControls()
{
    QWidget* content = centralWidget();
    const QFont system = CanvasKit::Font(QStringLiteral("System"), 0);

    mSelectFileButton = new QPushButton(QStringLiteral("Choose..."), content);
    mSelectFileButton->setGeometry(500, 14, 80, 20);
    mSelectFileButton->setFont(system);

    mFilePathLabel = new QLabel(kNoFileSelected, content);
    mFilePathLabel->setGeometry(20, 14, 468, 20);
    mFilePathLabel->setFont(system);
    mFilePathLabel->setTextFormat(Qt::PlainText);
    mFilePathLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    mPushButton1 = new QPushButton(QStringLiteral("Quick Repair"), content);
    mPushButton1->setGeometry(20, 46, 141, 20);
    mPushButton1->setFont(system);
    // There is nothing to repair until a file is chosen.
    mPushButton1->setEnabled(false);

    setTabOrder(mSelectFileButton, mPushButton1);
    connect(mSelectFileButton, &QPushButton::clicked, this,
            &FileDoctorWindow::SelectFileButton_Action);
    connect(mPushButton1, &QPushButton::clicked, this, &FileDoctorWindow::PushButton1_Action);
}

void FileDoctorWindow::AddMenuHandlers()
{
    MenuHandlers& menus = MenuHandlers::Of(this);
    menus.AddMenuHandler(QStringLiteral("FileClose"), [this] { return FileClose_Action(); });
    menus.EnableMenuItems = [](const MenuEnabler& enable) {
        enable(QStringLiteral("FileClose"), true);
    };
}

void FileDoctorWindow::SelectFileButton_Action()
{
    FileDialogs::OpenRequest request;
    request.title = QStringLiteral("Choose a Data File");
    request.initialFolder = selectedFile ? selectedFile->Parent() : BrenvikKit::DocumentsFolder();
    // A cancel drops an earlier choice.
    selectedFile = FileDialogs::OpenFile(request);
    showSelectedFile();
}

void FileDoctorWindow::showSelectedFile()
{
    mPushButton1->setEnabled(selectedFile.has_value());
    if (!selectedFile) {
        mFilePathLabel->setText(kNoFileSelected);
        mFilePathLabel->setToolTip(QString());
        return;
    }
    // A long path is shortened in its middle to fit; the whole path shows as the tool tip.
    const QString path = selectedFile->NativePath();
    mFilePathLabel->setText(QFontMetrics(mFilePathLabel->font())
                                .elidedText(path, Qt::ElideMiddle, mFilePathLabel->width()));
    mFilePathLabel->setToolTip(path);
}

void FileDoctorWindow::PushButton1_Action()
{
    if (!selectedFile) {
        return;
    }
    const FolderItem file = *selectedFile;
    // The window's document and this one would each write the file as they see it.
    if (FileInUse && FileInUse(file)) {
        MessageBox::Show(QStringLiteral("The file ") + file.NativePath() +
                         QStringLiteral(" is open in a window of Hourvane. Close that window, "
                                        "then repair the file."));
        return;
    }
    databaseDocument = std::make_shared<HVNDocument>();
    databaseDocument->repairMode = true;
    if (databaseDocument->Open(file)) {
        databaseDocument->RepairDamage(); // a failure has been shown
    } else if (databaseDocument->BadVersion) {
        MessageBox::Show(QStringLiteral("The file ") + file.NativePath() +
                         QStringLiteral(" was made by another version of Hourvane. It was not "
                                        "changed."));
    }
    // Closed at once, so that nothing keeps the file open once the repair is done.
    databaseDocument->Close();
}

bool FileDoctorWindow::FileClose_Action()
{
    close();
    return true;
}
