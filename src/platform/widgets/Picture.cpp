/*
 * Makes a white 32-bit image at 72 dots per inch and a graphics context that draws on it.
 */
#include "Picture.h"

#include <algorithm>

namespace {

// 72 dots per inch.
constexpr int kDotsPerMetre = 2835;

QImage whitePicture(int width, int height)
{
    // Sizes below 1 become 1, so a zero or negative size still gives a 1 × 1 image.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    image.fill(Qt::white);
    return image;
}

} // namespace

// mImage is declared before mGraphics, so the image is filled before the context is given it.
Picture::Picture(int width, int height)
    : mImage(whitePicture(width, height)), mGraphics(mImage, mImage.width(), mImage.height())
{
}
