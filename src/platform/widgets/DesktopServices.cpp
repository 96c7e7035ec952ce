/*
 * Connects the platform layer's seams to the Qt desktop. installDesktopServices installs all the
 * handlers in one pass, so it must run once the QApplication exists and before any code shows
 * dialogs, beeps or quits; a handler installed later, as in tests, replaces the one set here. The
 * dialog handlers build a QMessageBox or QFileDialog on the active window, run it modally with
 * exec and answer what was chosen. A save request names a file type, which is looked up among the
 * declared types to set the dialog's name filter and default suffix. Quitting closes the windows
 * first, then leaves the event loop through a queued call.
 */
#include "DesktopServices.h"

#include "ModalWindows.h"
#include "PrinterDialog.h"
#include "WindowKit.h"

#include "platform/FileDialogs.h"
#include "platform/FileTypes.h"
#include "platform/MessageBox.h"
#include "platform/SystemServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>

namespace {

// The declared file type of that name (letter case ignored), or none.
const FileType* declaredType(const QString& name)
{
    // An empty name matches no type, even a declared type whose name is empty.
    if (name.isEmpty()) {
        return nullptr;
    }
    // When two declared names differ only in case, the first in the list wins.
    for (const FileType& type : FileTypes::pAllFileTypes()) {
        if (type.Name.compare(name, Qt::CaseInsensitive) == 0) {
            return &type;
        }
    }
    return nullptr;
}

// Lists only the files of a type ("Text Spreadsheet (*.txt)") and gives a name typed without
// an extension the type's first one.
void setTypeFilter(QFileDialog& dialog, const FileType& type)
{
    QStringList patterns;
    QString firstSuffix;
    // Extensions may be separated by semicolons, commas or spaces, with or without a leading dot:
    // ".txt; csv" gives "*.txt *.csv" and the default suffix "txt".
    for (QString extension :
         type.Extensions.split(QRegularExpression(QStringLiteral("[;, ]")), Qt::SkipEmptyParts)) {
        if (extension.startsWith(QLatin1Char('.'))) {
            extension.remove(0, 1);
        }
        if (firstSuffix.isEmpty()) {
            firstSuffix = extension;
        }
        patterns << QStringLiteral("*.") + extension;
    }
    // A type with no extensions leaves the dialog's own filter and suffix untouched.
    if (patterns.isEmpty()) {
        return;
    }
    // "TextSpreadsheet" reads "Text Spreadsheet".
    QString shown = type.Name;
    // A space goes only between a lowercase letter and the capital after it, so an all-capital run
    // such as "HTML" stays joined to the word that follows it.
    shown.replace(QRegularExpression(QStringLiteral("(?<=[a-z])(?=[A-Z])")), QStringLiteral(" "));
    dialog.setNameFilter(shown + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                         QStringLiteral(")"));
    dialog.setDefaultSuffix(firstSuffix);
}

} // namespace

void quitApplication(int exitCode)
{
    QApplication::closeAllWindows();
    // Queued, so that a quit asked for before the event loop runs still ends the run as soon
    // as the loop starts.
    QMetaObject::invokeMethod(
        qApp, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

void showModalWithinParent(QDialog& window, QWidget* parent)
{
    // With a parent, only that parent's top-level window is blocked. Without one, the whole
    // application is blocked.
    if (parent) {
        QWidget* top = parent->window();
        // Passing the dialog's own flags keeps it a separate window; setParent with a parent alone
        // resets the flags and would embed it as a child widget.
        window.setParent(top, window.windowFlags());
        window.setWindowModality(Qt::WindowModal);
        // The dialog is sized before centring, so that rect() is its final size.
        window.adjustSize();
        const QRect frame = top->frameGeometry();
        QPoint place = frame.center() - window.rect().center();
        // Keep the title bar on the screen.
        if (const QScreen* screen = top->screen()) {
            place = WindowKit::KeepInside(place, window.size(), screen->availableGeometry());
        }
        window.move(place);
    } else {
        window.setWindowModality(Qt::ApplicationModal);
    }
    // The window's own buttons close it; the title bar offers no close button.
    window.setWindowFlag(Qt::WindowCloseButtonHint, false);
    // Closing the dialog while it is the last visible window must not end the run.
    window.setAttribute(Qt::WA_QuitOnClose, false);
    window.exec();
}

void installDesktopServices()
{
    ShowModal::Service::set(showModalWithinParent);
    PrinterDialog::Service::set(showPrintDialog);
    Confirm::Service::set([](const Confirm::Question& q) {
        QMessageBox box(QApplication::activeWindow());
        box.setAttribute(Qt::WA_QuitOnClose, false);
        box.setWindowTitle(QApplication::applicationName());
        box.setIcon(QMessageBox::Warning);
        box.setText(q.message);
        box.setInformativeText(q.explanation);
        QPushButton* action = box.addButton(q.action, QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(QObject::tr("Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(action);
        box.setEscapeButton(cancel);
        box.exec();
        // Answers true only when the action button was pressed. Escape, Cancel or closing the box
        // all answer false.
        return box.clickedButton() == action;
    });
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
        // The modifiers are asked of the system at the moment of the call, not read from the last
        // input event. Command is taken as Ctrl and Option as Alt.
        const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
        switch (key) {
        case Keyboard::CommandKey:
            return mods.testFlag(Qt::ControlModifier);
        case Keyboard::ShiftKey:
            return mods.testFlag(Qt::ShiftModifier);
        case Keyboard::OptionKey:
            return mods.testFlag(Qt::AltModifier);
        }
        // Reached only for a value outside the enum.
        return false;
    });
    Quit::Service::set(quitApplication);
    OpenURL::Service::set([](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    FileDialogs::setSaveHandler([](const FileDialogs::SaveRequest& r) -> std::optional<FolderItem> {
        QFileDialog dialog(QApplication::activeWindow(), r.title, r.initialFolder.NativePath());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The request's prompt appears as the dialog's "look in" label. An empty action or cancel
        // caption keeps Qt's own text.
        dialog.setLabelText(QFileDialog::LookIn, r.prompt);
        if (!r.actionCaption.isEmpty()) {
            dialog.setLabelText(QFileDialog::Accept, r.actionCaption);
        }
        if (!r.cancelCaption.isEmpty()) {
            dialog.setLabelText(QFileDialog::Reject, r.cancelCaption);
        }
        if (const FileType* type = declaredType(r.fileType)) {
            setTypeFilter(dialog, *type);
        }
        dialog.selectFile(r.suggestedName);
        // Cancelling answers nothing. Of several selected files, only the first is answered.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return FolderItem(dialog.selectedFiles().first());
    });
    // Only the title and the starting folder of an open request are used, and only a single
    // existing file can be chosen.
    FileDialogs::setOpenHandler([](const FileDialogs::OpenRequest& r) -> std::optional<FolderItem> {
        QFileDialog dialog(QApplication::activeWindow(), r.title, r.initialFolder.NativePath());
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return FolderItem(dialog.selectedFiles().first());
    });
}
