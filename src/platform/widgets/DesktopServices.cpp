#include "DesktopServices.h"

#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/SystemServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

void quitApplication(int exitCode)
{
    QApplication::closeAllWindows();
    // Queued, so that a quit asked for before the event loop runs still ends the run as soon
    // as the loop starts.
    QMetaObject::invokeMethod(
        qApp, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

void installDesktopServices()
{
    MessageBox::setHandler([](const QString& text) {
        QMessageBox box(QApplication::activeWindow());
        // A message shown while no other window is open must not end the run as it closes.
        box.setAttribute(Qt::WA_QuitOnClose, false);
        box.setWindowTitle(QApplication::applicationName());
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    });
    Beep::Service::set([] { QApplication::beep(); });
    Keyboard::Service::set([](Keyboard::Key key) {
        const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
        switch (key) {
        case Keyboard::CommandKey:
            return mods.testFlag(Qt::ControlModifier);
        case Keyboard::ShiftKey:
            return mods.testFlag(Qt::ShiftModifier);
        case Keyboard::OptionKey:
            return mods.testFlag(Qt::AltModifier);
        }
        return false;
    });
    Quit::Service::set(quitApplication);
    OpenURL::Service::set([](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    FileDialogs::setSaveHandler([](const FileDialogs::SaveRequest& r) -> std::optional<FolderItem> {
        QFileDialog dialog(QApplication::activeWindow(), r.title, r.initialFolder.NativePath());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setLabelText(QFileDialog::LookIn, r.prompt);
        dialog.selectFile(r.suggestedName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return FolderItem(dialog.selectedFiles().first());
    });
}
