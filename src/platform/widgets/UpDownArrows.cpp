#include "UpDownArrows.h"

#include <QToolButton>

namespace {

QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent), mUp(arrowButton(this, Qt::UpArrow)), mDown(arrowButton(this, Qt::DownArrow))
{
    setFocusPolicy(Qt::NoFocus);
    connect(mUp, &QToolButton::clicked, this, &UpDownArrows::Up);
    connect(mDown, &QToolButton::clicked, this, &UpDownArrows::Down);
}

void UpDownArrows::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Each arrow takes half the height and one row more, so the two meet on a shared row.
    const int upper = (height() + 1) / 2;
    mUp->setGeometry(0, 0, width(), upper);
    mDown->setGeometry(0, upper - 1, width(), height() - upper + 1);
}
