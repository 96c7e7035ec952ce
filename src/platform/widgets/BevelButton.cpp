#include "BevelButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

BevelButton::BevelButton(QWidget* parent, int index) : QToolButton(parent), mIndex(index)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(this, &QToolButton::clicked, this, [this] { emit Action(this); });
}

bool BevelButton::isDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::ButtonText).lightness() >
           palette.color(QPalette::Button).lightness();
}

void BevelButton::paintEvent(QPaintEvent* event)
{
    if (!isChecked() || !isDarkPalette(palette())) {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The pressed face is drawn a quarter of the way from the button's colour towards its text
    // colour: lighter than the others under a dark palette, as it is darker under a light one.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor face = option.palette.color(group, QPalette::Button);
        const QColor text = option.palette.color(group, QPalette::ButtonText);
        const auto towardText = [](double from, double to) { return from + (to - from) / 4; };
        option.palette.setColor(group, QPalette::Button,
                                QColor::fromRgbF(towardText(face.redF(), text.redF()),
                                                 towardText(face.greenF(), text.greenF()),
                                                 towardText(face.blueF(), text.blueF())));
    }
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
