#pragma once

#include "Graphics.h"

#include <QImage>

// An off-screen picture in 32-bit colour with its own graphics context. Like every device the
// program draws on, it has 72 dots per inch, so its units are points.
class Picture
{
public:
    // A picture `width` × `height` units in size, white.
    Picture(int width, int height);

    Graphics& graphics() { return mGraphics; }
    // What has been drawn so far.
    const QImage& image() const { return mImage; }

private:
    QImage mImage;
    Graphics mGraphics;
};
