/*
 * Draws one toolbar item and measures it for each display mode. The item keeps three images
 * indexed by state. `setIcon` fills only the normal one, and `Draw` makes the pressed and disabled
 * looks from it the first time they are needed, storing what `DrawPressed` and `DrawDisabled`
 * return. `setIcon` and `Close` clear the whole array, so the looks are always rebuilt from the
 * icon in place at the time. The label width, measured in the shared label font, feeds both
 * `WidthForDisplayMode` and the centring of the icon in mode 1.
 */
#include "KXToolbarItem.h"

#include "KXToolbarKit.h"
#include "platform/widgets/CanvasKit.h"
#include "platform/widgets/PictureKit.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace {

// The pressed and disabled looks are always this size, whatever the icon's.
constexpr int kVariantSize = 32;
// The lowest mask value of the disabled look.
constexpr int kDisabledMaskFloor = 150;

// Built anew at each call from the toolbar kit's font name and size, where size 0 means the font's
// own size.
QFont labelFont()
{
    return CanvasKit::Font(KXToolbarKit::KXToolbarLabelTextFont(),
                           KXToolbarKit::KXToolbarLabelTextSize());
}

const QColor kLabelColour(0, 0, 0);
const QColor kLabelShadow(85, 85, 85);
const QColor kDisabledLabel(100, 100, 100);

} // namespace

void KXToolbarItem::setIcon(const QImage& picture)
{
    // The pressed and disabled looks are made from the icon, so a new icon (or none) drops
    // those made from the one before.
    mIcon = {};
    mIcon[Normal] = picture;
}

QImage KXToolbarItem::Icon(int64_t state) const
{
    // A state outside 0..2 gives a null image instead of indexing past the three-entry array.
    if (state < Normal || state > Disabled) {
        return QImage();
    }
    return mIcon[static_cast<std::size_t>(state)];
}

int64_t KXToolbarItem::labelWidth() const
{
    // Truncated, not rounded: a label 41.8 pixels wide measures 41.
    return static_cast<int64_t>(std::trunc(CanvasKit::TextWidth(labelFont(), Label)));
}

int64_t KXToolbarItem::WidthForDisplayMode(int64_t mode) const
{
    if (mode == 4) {
        return 20;
    }
    if (mode == 2) {
        return 32;
    }
    const int64_t label = labelWidth();
    const int64_t icon = mIcon[Normal].isNull() ? 0 : mIcon[Normal].width();
    // In modes 1 and 3, and in any unknown mode, the item is as wide as its wider part: a label of
    // 41 and an icon of 32 give 41, and no icon with an empty label gives 0.
    return label < icon ? icon : label;
}

void KXToolbarItem::Draw(QPainter& g, int64_t state, int64_t mode)
{
    const QImage& normal = mIcon[Normal];
    const double iconWidth = normal.isNull() ? 0 : normal.width();
    // An item without an icon has no looks to make; it draws its label alone.
    if (!normal.isNull()) {
        // Each look is made once and then kept until `setIcon` or `Close` clears the array.
        if (state == Disabled && mIcon[Disabled].isNull()) {
            CreateDisabledIcon(normal);
        }
        if (state == Pressed && mIcon[Pressed].isNull()) {
            CreatePressedIcon(normal);
        }
    }
    const QImage icon = Icon(state);
    const double left = static_cast<double>(Left);

    const bool withLabel = mode == 1 || mode == 3;
    double label = 0;
    if (withLabel) {
        g.setFont(labelFont());
        label = static_cast<double>(labelWidth());
    }

    if (!icon.isNull()) {
        if (mode == 1) {
            // Centres the icon over the label: a label of 60 and an icon of 32 put the icon 14
            // pixels right of `Left`.
            g.drawImage(QPointF(left + (label - iconWidth) / 2, 6), icon);
        } else if (mode == 2) {
            g.drawImage(QPointF(left, 4), icon);
        } else if (mode == 4) {
            g.save();
            g.setRenderHint(QPainter::SmoothPixmapTransform);
            // Scales the top-left 32 x 32 pixels of the icon down to 16 x 16: a 32-wide icon lands
            // 8 pixels right of `Left`.
            g.drawImage(QRectF(left + (iconWidth - 16) / 2, 6, 16, 16), icon,
                        QRectF(0, 0, kVariantSize, kVariantSize));
            g.restore();
        }
    }

    if (withLabel) {
        const double height = g.device() ? g.device()->height() : 0;
        // The baseline sits half a line height above the bottom of the device: a device 60 high
        // with a line height of 14 gives 53.
        const double baseline = height - CanvasKit::LineHeight(g.font()) / 2;
        if (state == Pressed) {
            // A pressed item first draws a grey copy one pixel lower, which shows as a shadow
            // under the label drawn next.
            CanvasKit::DrawString(g, Label, left, baseline + 1, kLabelShadow);
        }
        CanvasKit::DrawString(g, Label, left, baseline,
                              state == Disabled ? kDisabledLabel : kLabelColour);
    }
}

void KXToolbarItem::CreatePressedIcon(const QImage& source)
{
    mIcon[Pressed] = DrawPressed(source);
}

void KXToolbarItem::CreateDisabledIcon(const QImage& source)
{
    mIcon[Disabled] = DrawDisabled(source);
}

QImage KXToolbarItem::DrawPressed(const QImage& source) const
{
    QImage result = PictureKit::Region(source, 0, 0, kVariantSize, kVariantSize);
    if (result.isNull()) {
        return result;
    }
    const QRgb white = qRgb(255, 255, 255);
    for (int x = 0; x < result.width(); ++x) {
        for (int y = 0; y < result.height(); ++y) {
            const QRgb p = result.pixel(x, y);
            // Only the colour bits are compared, so white pixels stay untouched whatever their
            // alpha.
            if ((p & RGB_MASK) == (white & RGB_MASK)) {
                continue;
            }
            // 0.6 times the value, rounded down, in whole numbers so that no value is lost
            // to rounding (100 must give 60, not 59).
            result.setPixel(x, y,
                            qRgba(qRed(p) * 3 / 5, qGreen(p) * 3 / 5, qBlue(p) * 3 / 5, qAlpha(p)));
        }
    }
    return result;
}

QImage KXToolbarItem::DrawDisabled(const QImage& source) const
{
    const QImage picture = PictureKit::Region(source, 0, 0, kVariantSize, kVariantSize);
    if (picture.isNull()) {
        return picture;
    }
    PictureKit::LookupTable table;
    for (int v = 0; v < 256; ++v) {
        // Maps each mask value v to max(v, 150): 0 becomes 150, 200 stays 200.
        table[static_cast<std::size_t>(v)] = static_cast<uint8_t>(std::max(v, kDisabledMaskFloor));
    }
    // The picture's own mask is passed through the table and then put back on the picture, so only
    // its transparency changes.
    QImage mask = PictureKit::Mask(picture);
    PictureKit::ApplyLookupTable(mask, table);
    return PictureKit::WithMask(picture, mask);
}

void KXToolbarItem::Close()
{
    // Afterwards an item draws only its label until it is given a new icon.
    mIcon = {};
}
