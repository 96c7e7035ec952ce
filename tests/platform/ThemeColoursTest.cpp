#include "platform/widgets/BevelButton.h"
#include "platform/widgets/CanvasKit.h"
#include "support/PaletteSupport.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(ThemeColours, ContrastRatioByRelativeLuminance)
{
    const struct
    {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(119, 119, 119), Qt::white, 4.48},
        {QColor(118, 118, 118), Qt::white, 4.54},
        {QColor(60, 118, 192), Qt::white, 4.62},
        {QColor(234, 234, 234), QColor(234, 234, 234), 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.name().toStdString() + " on " + c.b.name().toStdString());
        EXPECT_NEAR(CanvasKit::ContrastRatio(c.a, c.b), c.ratio, 0.005);
    }
}

TEST(ThemeColours, TextOnAFixedBackgroundIsBlackOrWhite)
{
    const struct
    {
        QColor background, text;
    } cases[] = {
        {QColor(234, 234, 234), Qt::black}, {QColor(204, 204, 204), Qt::black},
        {QColor(173, 182, 191), Qt::black}, {QColor(60, 118, 192), Qt::white},
        {QColor(53, 53, 53), Qt::white},    {Qt::black, Qt::white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background.name().toStdString());
        EXPECT_EQ(CanvasKit::TextColourOn(c.background), c.text);
    }
}

// A month button and a plain checkable tool button of the same size, caption and state,
// drawn into pictures.
struct ButtonPictures
{
    QImage bevel, plain;
};

ButtonPictures drawButtons(bool down)
{
    QWidget window;
    window.resize(200, 60);
    BevelButton bevel(&window, 5);
    QToolButton plain(&window);
    plain.setCheckable(true);
    plain.setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QToolButton* button : {static_cast<QToolButton*>(&bevel), &plain}) {
        button->setText(QStringLiteral("May"));
        button->resize(52, 22);
    }
    bevel.setValue(down);
    plain.setChecked(down);
    window.show();
    return {bevel.grab().toImage().convertToFormat(QImage::Format_RGB32),
            plain.grab().toImage().convertToFormat(QImage::Format_RGB32)};
}

// The face of a button: a pixel left of its caption, inside its frame.
QColor faceOf(const QImage& button)
{
    return QColor(button.pixel(5, button.height() / 2));
}

TEST(ThemeColours, PressedMonthButtonStandsOutUnderALightAndADarkPalette)
{
    const palettetest::ScopedAliasedFont aliased;
    double lightDifference = 0;
    {
        // Under the light palette the buttons look exactly as the style draws them.
        const ButtonPictures up = drawButtons(false);
        const ButtonPictures down = drawButtons(true);
        EXPECT_EQ(up.bevel, up.plain);
        EXPECT_EQ(down.bevel, down.plain);
        lightDifference = CanvasKit::ContrastRatio(faceOf(up.bevel), faceOf(down.bevel));
        EXPECT_GT(lightDifference, 1.1);
    }

    // Under the dark palette the pressed button stands out from the others at least as
    // clearly, and both captions read on their faces.
    const palettetest::ScopedApplicationPalette dark(palettetest::DarkPalette());
    const ButtonPictures up = drawButtons(false);
    const ButtonPictures down = drawButtons(true);
    EXPECT_EQ(up.bevel, up.plain) << "a button that is up is drawn as the style draws it";
    EXPECT_GE(CanvasKit::ContrastRatio(faceOf(up.bevel), faceOf(down.bevel)), lightDifference);
    for (const QImage& button : {up.bevel, down.bevel}) {
        // The caption's middle, without the frame.
        const QImage caption = button.copy(8, 3, button.width() - 16, button.height() - 6);
        EXPECT_GE(palettetest::ReadText(caption).contrast, 4.5);
    }
}

} // namespace
