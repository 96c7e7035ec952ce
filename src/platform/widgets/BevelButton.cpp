#include "BevelButton.h"

BevelButton::BevelButton(QWidget* parent, int index) : QToolButton(parent), mIndex(index)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(this, &QToolButton::clicked, this, [this] { emit Action(this); });
}
