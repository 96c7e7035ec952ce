#include "app/BundlePictures.h"
#include "platform/BrenvikKit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each accessor tries its file again while it cannot be loaded, and keeps a picture once
// loaded. The program lies in bin/ of a folder whose share/hourvane is its resources folder.
TEST(BundlePictures, RetriedWhileMissingThenKept)
{
    const struct
    {
        const char* file;
        QImage (*accessor)();
        QSize size;
    } cases[] = {
        {"HVNIconPic.png", &BundlePictures::HVNIconPic, QSize(128, 128)},
        {"newTimePic.png", &BundlePictures::newTimePic, QSize(32, 64)},
        {"PrintIcon.png", &BundlePictures::PrintIcon, QSize(32, 64)},
    };
    QTemporaryDir prefix;
    const QString resources = prefix.path() + "/share/hourvane";
    QDir().mkpath(resources);
    QDir().mkpath(prefix.path() + "/bin");
    BrenvikKit::setApplicationFolder(FolderItem(prefix.path() + "/bin"));
    const QString source = QStringLiteral(HOURVANE_SOURCE_RESOURCES);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString installed = resources + "/" + c.file;
        EXPECT_TRUE(c.accessor().isNull());
        QFile broken(installed);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        EXPECT_TRUE(c.accessor().isNull());

        QFile::remove(installed);
        ASSERT_TRUE(QFile::copy(source + "/" + c.file, installed));
        EXPECT_EQ(c.accessor().size(), c.size);
        QFile::remove(installed);
        EXPECT_EQ(c.accessor().size(), c.size); // kept
    }
    BrenvikKit::setApplicationFolder(FolderItem());
}

} // namespace
