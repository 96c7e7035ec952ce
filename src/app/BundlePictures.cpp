/*
 * Each accessor keeps its own function-local static CachedPicture, made on the first call, which
 * loads its PNG from the resources folder on demand and hands back the kept image.
 */
#include "app/BundlePictures.h"

#include "platform/BrenvikKit.h"

namespace {

// One picture file's cache.
class CachedPicture
{
public:
    explicit CachedPicture(const char* fileName) : mFileName(QString::fromLatin1(fileName)) {}

    QImage get()
    {
        // A null cache means either not yet loaded or a failed load, so a failed load is tried
        // again at the next call.
        if (mCache.isNull()) {
            mCache.load(BrenvikKit::ResourcesFolder().Child(mFileName).NativePath());
        }
        return mCache;
    }

private:
    QString mFileName;
    QImage mCache;
};

} // namespace

QImage BundlePictures::HVNIconPic()
{
    static CachedPicture picture("HVNIconPic.png");
    return picture.get();
}

QImage BundlePictures::newTimePic()
{
    static CachedPicture picture("newTimePic.png");
    return picture.get();
}

QImage BundlePictures::PrintIcon()
{
    static CachedPicture picture("PrintIcon.png");
    return picture.get();
}
