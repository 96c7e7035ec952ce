#include "KXGraphics.h"

#include "platform/widgets/PictureKit.h"

QImage KXGraphics::PictureAndMask(const QImage& source)
{
    if (source.isNull()) {
        return QImage();
    }
    const int width = source.width();
    const int half = source.height() / 2;
    if (half <= 0) {
        return QImage();
    }
    // The mask is the last `half` rows, so that for an odd height the image and the mask each
    // leave out the middle row.
    const QImage image = PictureKit::Region(source, 0, 0, width, half);
    const QImage mask = PictureKit::Region(source, 0, source.height() - half, width, half);
    return PictureKit::WithMask(image, PictureKit::Picture(mask));
}
