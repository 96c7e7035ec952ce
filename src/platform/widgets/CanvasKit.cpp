/*
 * Builds fonts from a name and a size, measures text with Qt's font metrics, and draws fills,
 * outlines, lines and strings on a QPainter the caller owns. The functions are static and keep no
 * state between calls. Outlines and straight lines are filled one-pixel runs, so their ends land
 * on whole pixels; only slanted lines go through a pen. The colour helpers turn sRGB components
 * into luminance, compare two luminances as a ratio, and pick black or white text from that ratio.
 */
#include "CanvasKit.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The small system font is this many points smaller than the system font.
constexpr double kSmallerBy = 2;

} // namespace

QFont CanvasKit::Font(const QString& name, int64_t size)
{
    QFont font = QGuiApplication::font();
    const bool small = name == QLatin1String("SmallSystem");
    if (!small && !name.isEmpty() && name != QLatin1String("System")) {
        font.setFamily(name);
    }
    // A positive size wins over the small reduction, so Font("SmallSystem", 14) is 14 points. A
    // negative size is treated like 0.
    if (size > 0) {
        font.setPointSizeF(static_cast<double>(size));
    } else if (small) {
        // A font sized in pixels reports a point size of -1, so the reduction goes to its pixel
        // size instead: 12 points become 10, and 13 pixels become 11, never below 1.
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(std::max(1.0, font.pointSizeF() - kSmallerBy));
        } else {
            font.setPixelSize(std::max(1, font.pixelSize() - static_cast<int>(kSmallerBy)));
        }
    }
    return font;
}

double CanvasKit::TextWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

double CanvasKit::TextHeight(const QFont& font, const QString& text, double wrapWidth)
{
    const QFontMetricsF metrics(font);
    // An empty text, or a text with no wrap width, is not measured at all and answers one line's
    // height, even if it holds line breaks.
    if (text.isEmpty() || wrapWidth <= 0) {
        return LineHeight(font);
    }
    // Only the width constrains the wrapping; the height is made far larger than any text needs.
    const QRectF box(0, 0, wrapWidth, std::numeric_limits<int>::max() / 2);
    return std::max(metrics.height(), metrics.boundingRect(box, Qt::TextWordWrap, text).height());
}

double CanvasKit::Ascent(const QFont& font)
{
    return QFontMetricsF(font).ascent();
}

double CanvasKit::LineHeight(const QFont& font)
{
    return QFontMetricsF(font).height();
}

void CanvasKit::FillRect(QPainter& g, double x, double y, double width, double height,
                         const QColor& colour)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    g.fillRect(QRectF(x, y, width, height), colour);
}

void CanvasKit::FrameRect(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height,
                          const QColor& colour)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    // The last covered pixel, not one past it: x 10 and width 5 give right 14, covering pixels 10
    // to 14.
    const int64_t right = x + width - 1;
    const int64_t bottom = y + height - 1;
    DrawLine(g, x, y, right, y, colour);
    DrawLine(g, x, bottom, right, bottom, colour);
    DrawLine(g, x, y, x, bottom, colour);
    DrawLine(g, right, y, right, bottom, colour);
}

void CanvasKit::DrawLine(QPainter& g, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                         const QColor& colour)
{
    if (x1 == x2 || y1 == y2) {
        // Straight lines as filled pixel runs, so that both ends are covered exactly.
        const int64_t left = std::min(x1, x2);
        const int64_t top = std::min(y1, y2);
        g.fillRect(QRectF(static_cast<double>(left), static_cast<double>(top),
                          static_cast<double>(std::max(x1, x2) - left + 1),
                          static_cast<double>(std::max(y1, y2) - top + 1)),
                   colour);
        return;
    }
    // A pen of width 0 is Qt's cosmetic one-pixel pen. The 0.5 offsets put the line through pixel
    // centres, and save/restore leaves the caller's pen as it was.
    g.save();
    g.setPen(QPen(colour, 0));
    g.drawLine(QPointF(static_cast<double>(x1) + 0.5, static_cast<double>(y1) + 0.5),
               QPointF(static_cast<double>(x2) + 0.5, static_cast<double>(y2) + 0.5));
    g.restore();
}

void CanvasKit::DrawString(QPainter& g, const QString& text, double x, double baseline,
                           const QColor& colour)
{
    // Save/restore keeps the colour set here from leaking into the caller's later drawing.
    g.save();
    g.setPen(colour);
    g.drawText(QPointF(x, baseline), text);
    g.restore();
}

double CanvasKit::RelativeLuminance(const QColor& colour)
{
    // Turns a gamma-encoded sRGB component into linear light, with the straight segment near
    // black.
    const auto linear = [](double component) {
        return component <= 0.04045 ? component / 12.92
                                    : std::pow((component + 0.055) / 1.055, 2.4);
    };
    // Converted first so that colours given as HSV or other specs still yield RGB components.
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double CanvasKit::ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The 0.05 keeps the ratio finite for black: black against white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor CanvasKit::TextColourOn(const QColor& background)
{
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // Ties go to black. For mid-grey (128, 128, 128) the luminance is about 0.216, so black gives
    // about 5.3 and white about 3.95, and black is chosen.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}
