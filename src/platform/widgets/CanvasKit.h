#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>

class QPainter;

// Fonts and text measuring for controls that paint themselves, and the few drawing steps whose
// pixel rules differ from QPainter's defaults.
//
// Font names: "System" (or the empty name) is the application's font, "SmallSystem" the same
// family two points smaller; any other name is a font family. A size of 0 keeps the named
// font's own size; any other size is in points.
class CanvasKit
{
public:
    static QFont Font(const QString& name, int64_t size);

    // The width of a text on one line.
    static double TextWidth(const QFont& font, const QString& text);
    // The height of a text wrapped at `wrapWidth` pixels: one line's height per line.
    static double TextHeight(const QFont& font, const QString& text, double wrapWidth);
    static double Ascent(const QFont& font);
    // The height of one line of text.
    static double LineHeight(const QFont& font);

    // Fills (x, y, width, height) with one colour; a width or height of 0 or less fills nothing.
    static void FillRect(QPainter& g, double x, double y, double width, double height,
                         const QColor& colour);
    // Frames a rectangle with a one-pixel outline that covers the pixels from x to
    // x + width - 1 and from y to y + height - 1.
    static void FrameRect(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height,
                          const QColor& colour);
    // A one-pixel line from (x1, y1) to (x2, y2), both ends included.
    static void DrawLine(QPainter& g, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                         const QColor& colour);
    // A text on one line with its baseline at y, in the painter's font.
    static void DrawString(QPainter& g, const QString& text, double x, double baseline,
                           const QColor& colour);

    // The relative luminance of a colour (0 black to 1 white), from its sRGB components.
    static double RelativeLuminance(const QColor& colour);
    // The contrast ratio of two colours, from 1 (the same luminance) to 21 (black and white);
    // 4.5 is the least that reads well for text.
    static double ContrastRatio(const QColor& a, const QColor& b);
    // Black or white, whichever reads better on a background of a fixed colour: text painted
    // on a fixed background takes a fixed colour, so that a desktop theme's text colour (light
    // in a dark theme) never lands on a light fill.
    static QColor TextColourOn(const QColor& background);
};
