/*
 * Converts images to the program's ARGB32 picture format and moves between a picture's alpha and a
 * grey mask, one 32-bit pixel at a time through scan lines. Each function first passes its input
 * through Picture, so any source format is accepted; a null picture gives a null result or is left
 * alone.
 */
#include "PictureKit.h"

#include <algorithm>

QImage PictureKit::Picture(const QImage& image)
{
    if (image.isNull()) {
        return QImage();
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage PictureKit::Region(const QImage& source, int x, int y, int width, int height)
{
    // Example: from a 10 × 10 source, Region(8, 0, 4, 4) gives a 4 × 4 picture whose two
    // right-hand columns are clear.
    if (source.isNull() || width <= 0 || height <= 0) {
        return QImage();
    }
    // QImage::copy fills what lies outside the source with 0, which is clear in ARGB32.
    return Picture(source).copy(x, y, width, height);
}

QImage PictureKit::Mask(const QImage& picture)
{
    const QImage source = Picture(picture);
    if (source.isNull()) {
        return QImage();
    }
    QImage mask(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            // Alpha 255 gives 0 (black), alpha 64 gives 191.
            const int value = 255 - qAlpha(in[x]);
            out[x] = qRgb(value, value, value);
        }
    }
    return mask;
}

QImage PictureKit::WithMask(const QImage& picture, const QImage& mask)
{
    QImage result = Picture(picture);
    if (result.isNull()) {
        return result;
    }
    // With a null mask, in stays null on every row, so every pixel becomes opaque.
    const QImage grey = mask.isNull() ? QImage() : mask.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        const QRgb* in =
            y < grey.height() ? reinterpret_cast<const QRgb*>(grey.constScanLine(y)) : nullptr;
        for (int x = 0; x < result.width(); ++x) {
            // White in the mask gives alpha 0 and black gives 255; pixels past the mask's width or
            // height get 255.
            const int alpha = in && x < grey.width() ? 255 - qGray(in[x]) : 255;
            out[x] = qRgba(qRed(out[x]), qGreen(out[x]), qBlue(out[x]), alpha);
        }
    }
    return result;
}

void PictureKit::ApplyLookupTable(QImage& picture, const LookupTable& table)
{
    if (picture.isNull()) {
        return;
    }
    // RGB32 is kept as it is, since its pixels already read as QRgb; any other format,
    // premultiplied ARGB too, is replaced by an ARGB32 copy.
    if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB32) {
        picture = Picture(picture);
    }
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = row[x];
            row[x] =
                qRgba(table[static_cast<uint8_t>(qRed(p))], table[static_cast<uint8_t>(qGreen(p))],
                      table[static_cast<uint8_t>(qBlue(p))], qAlpha(p));
        }
    }
}
