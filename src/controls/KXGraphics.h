#pragma once

#include <QImage>

// Picture helpers of the control kit.
class KXGraphics
{
public:
    // Turns a picture that holds an image in its upper half and the image's mask in its lower
    // half (black opaque, white clear) into a picture of half the height (rounded down) with
    // that mask. For an odd height the middle row belongs to neither half. A null picture, or
    // one less than two rows high, gives a null picture: controls then draw their text alone.
    static QImage PictureAndMask(const QImage& source);
};
