#include "HelpBook.h"

#include "platform/BrenvikKit.h"

#include <QFile>
#include <filesystem>
#include <system_error>

namespace {

bool loaded = false;
QString permaText;

} // namespace

const QString HelpBook::kFileName = QStringLiteral("HelpBook.text");

QString HelpBook::Text()
{
    if (loaded) {
        return permaText;
    }
    // Set before the file is read: a read that fails is not tried again in this run.
    loaded = true;
    const FolderItem resources = BrenvikKit::ResourcesFolder();
    if (!resources.isFolder()) {
        return permaText;
    }
    const FolderItem book = resources.Child(kFileName);
    // Only a regular file is read: opening a pipe put in its place would wait for a writer.
    std::error_code error;
    if (!std::filesystem::is_regular_file(QFile::encodeName(book.NativePath()).toStdString(),
                                          error)) {
        return permaText;
    }
    QFile file(book.NativePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return permaText;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() == QFileDevice::NoError) {
        permaText = QString::fromUtf8(bytes);
    }
    return permaText;
}

void HelpBook::ResetForNewRun()
{
    loaded = false;
    permaText.clear();
}
