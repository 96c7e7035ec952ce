#pragma once

// Desktop palettes for widget tests, and a reading of the text colour and background that a
// picture shows, to check that a text reads under a light and a dark desktop theme.

#include "platform/widgets/CanvasKit.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace palettetest {

// A dark desktop palette, as a dark theme (Adwaita dark, Breeze dark) gives it: dark window,
// button and base colours, light text.
inline QPalette DarkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53);
    const QColor base(45, 45, 45);
    const QColor text(238, 238, 236);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, QColor(60, 60, 60));
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Light, QColor(80, 80, 80));
        p.setColor(group, QPalette::Midlight, QColor(66, 66, 66));
        p.setColor(group, QPalette::Mid, QColor(40, 40, 40));
        p.setColor(group, QPalette::Dark, QColor(27, 27, 27));
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
        p.setColor(group, QPalette::Highlight, QColor(21, 83, 158));
        p.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, QColor(146, 149, 149));
        p.setColor(group, QPalette::BrightText, QColor(255, 255, 255));
    }
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Button, window);
    p.setColor(QPalette::Disabled, QPalette::Base, base);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, QColor(145, 145, 144));
    }
    return p;
}

// The palettes a text must read under: the style's standard (light) one, with which every
// colour is what it always was, and a dark one.
struct NamedPalette
{
    const char* name;
    QPalette palette;
};

inline std::vector<NamedPalette> LightAndDarkPalettes()
{
    return {{"light", QApplication::palette()}, {"dark", DarkPalette()}};
}

// The application's palette while it lives: a dark one, or the style's standard (light) one.
class ScopedApplicationPalette
{
public:
    explicit ScopedApplicationPalette(const QPalette& palette) : mSaved(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~ScopedApplicationPalette() { QApplication::setPalette(mSaved); }
    ScopedApplicationPalette(const ScopedApplicationPalette&) = delete;
    ScopedApplicationPalette& operator=(const ScopedApplicationPalette&) = delete;

private:
    QPalette mSaved;
};

// The application's font without antialiasing while it lives, so that every pixel of a text
// has the text's own colour and pictures can be read exactly.
class ScopedAliasedFont
{
public:
    ScopedAliasedFont() : mSaved(QApplication::font())
    {
        QFont font = mSaved;
        font.setStyleStrategy(QFont::NoAntialias);
        QApplication::setFont(font);
    }
    ~ScopedAliasedFont() { QApplication::setFont(mSaved); }
    ScopedAliasedFont(const ScopedAliasedFont&) = delete;
    ScopedAliasedFont& operator=(const ScopedAliasedFont&) = delete;

private:
    QFont mSaved;
};

// What a picture of a text shows: the background is the colour that most of its pixels
// have, the text the colour of the pixel that contrasts most with it (with antialiasing, a
// pixel of a glyph's stem rather than one blended at its edge).
struct PaintedText
{
    QColor text;
    QColor background;
    double contrast = 1;
};

inline PaintedText ReadText(const QImage& picture)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ++counts[picture.pixel(x, y) | 0xff000000u];
        }
    }
    PaintedText found;
    int most = 0;
    for (const auto& [rgb, count] : counts) {
        if (count > most) {
            most = count;
            found.background = QColor(rgb);
        }
    }
    found.text = found.background;
    for (const auto& [rgb, count] : counts) {
        const double contrast = CanvasKit::ContrastRatio(QColor(rgb), found.background);
        if (contrast > found.contrast) {
            found.contrast = contrast;
            found.text = QColor(rgb);
        }
    }
    return found;
}

// Expects a picture of a text to show the text in `text` on `background`, and the two to
// contrast enough to read (a ratio of 4.5 at least).
inline void ExpectReadableText(const QImage& picture, const QColor& text, const QColor& background)
{
    const PaintedText painted = ReadText(picture);
    EXPECT_GE(painted.contrast, 4.5);
    EXPECT_EQ(painted.text, text);
    EXPECT_EQ(painted.background, background);
}

} // namespace palettetest
