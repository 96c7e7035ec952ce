#pragma once

#include <QImage>
#include <array>
#include <cstdint>

// Pictures with masks, as the program's controls use them.
//
// A picture is a QImage in Format_ARGB32 (colours not premultiplied, so that they survive any
// transparency unchanged). Its mask is a grey picture of the same size in which black is
// opaque and white is clear: a mask value v stands for the alpha 255 - v. A picture without
// transparency has an all-black mask.
class PictureKit
{
public:
    // 256 entries: entry v is what the value v becomes.
    using LookupTable = std::array<uint8_t, 256>;

    // The picture in the program's format (a null picture stays null).
    static QImage Picture(const QImage& image);
    // A region of a picture as a picture of its own; areas outside the source are clear.
    static QImage Region(const QImage& source, int x, int y, int width, int height);
    // The picture's mask: grey, black where the picture is opaque.
    static QImage Mask(const QImage& picture);
    // The picture's colours with the transparency that `mask` gives (black opaque, white clear;
    // a coloured mask counts by its grey value). Pixels that the mask does not cover are opaque.
    static QImage WithMask(const QImage& picture, const QImage& mask);
    // Replaces the red, green and blue values of every pixel through the table; the
    // transparency stays.
    static void ApplyLookupTable(QImage& picture, const LookupTable& table);
};
