/*
 * Runs a self-painting button whose press handling has two paths: the button's own pressed look,
 * or a takeover by the owner. Each press goes first to `MouseDown`. When the owner takes it, moves
 * and the release are forwarded as `MouseDrag` and `MouseUp`. Otherwise a left press sets `mState`
 * to 1, moves switch it by whether the pointer is inside, and a release inside raises `Action`.
 * `mPressTaken` links the three mouse handlers, so that moves and releases belonging to a refused
 * press are ignored. Painting chooses one of three grey looks from the window's activation, the
 * button's own enabled flag and `mState`.
 */
#include "KXWhiteButton.h"

#include "platform/widgets/CanvasKit.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The greys of one look: frame top, frame sides and bottom, upper face, lower face, caption.
struct Look
{
    // Each value is used for red, green and blue alike, giving a grey.
    int top, sides, upper, lower, caption;
};
constexpr Look kNormal{125, 151, 251, 238, 75};
constexpr Look kPressed{125, 151, 175, 166, 73};
constexpr Look kDisabled{175, 175, 251, 251, 175};

QColor grey(int value)
{
    return QColor(value, value, value);
}

} // namespace

KXWhiteButton::KXWhiteButton(QWidget* parent) : QWidget(parent)
{
}

void KXWhiteButton::open()
{
    if (mOpened) {
        return;
    }
    mOpened = true;
    // The widget's enabled flag is copied only here; afterwards only `Enabled(bool)` changes
    // `mEnabled`.
    mEnabled = isEnabled();
    emit Open();
}

void KXWhiteButton::Enabled(bool enabled)
{
    mEnabled = enabled;
    mState = 0;
    repaint();
}

bool KXWhiteButton::inside(int64_t x, int64_t y) const
{
    // Strict on all four sides: on a button 100 wide, only x values from 1 to 99 count as inside.
    return 0 < x && x < width() && 0 < y && y < height();
}

void KXWhiteButton::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const int64_t w = width();
    const int64_t h = height();
    // An inactive window or a disabled button takes precedence over the pressed look.
    const Look& look = !isActiveWindow() || !mEnabled ? kDisabled
                       : mState == 1                  ? kPressed
                                                      : kNormal;
    CanvasKit::DrawLine(g, 0, 0, w, 0, grey(look.top));
    CanvasKit::DrawLine(g, 0, 0, 0, h, grey(look.sides));
    CanvasKit::DrawLine(g, w - 1, 0, w - 1, h, grey(look.sides));
    CanvasKit::DrawLine(g, 0, h - 1, w, h - 1, grey(look.sides));
    const double half = static_cast<double>(h) / 2;
    // Splits the face into two halves: with h = 24 the upper fill starts at y 1 and the lower at y
    // 12, each 11 high, which leaves the bottom row for the frame.
    CanvasKit::FillRect(g, 1, 1, static_cast<double>(w - 2), half - 1, grey(look.upper));
    CanvasKit::FillRect(g, 1, half, static_cast<double>(w - 2), half - 1, grey(look.lower));

    const QFont font = CanvasKit::Font(QStringLiteral("System"), 0);
    g.setFont(font);
    // Centres the caption horizontally: w = 80 with a caption 40 wide starts it at 20.
    const double captionX = static_cast<double>(w) / 2 - CanvasKit::TextWidth(font, Caption) / 2;
    // The baseline depends on the font and caption only, not on the button's height: a text height
    // of 16 and an ascent of 12 give 14.
    const double baseline =
        (CanvasKit::TextHeight(font, Caption, static_cast<double>(w)) + CanvasKit::Ascent(font)) /
        2;
    CanvasKit::DrawString(g, Caption, captionX, baseline, grey(look.caption));

    if (!Icon.isNull()) {
        g.drawImage(QPointF(static_cast<double>(w) / 2 - Icon.width() / 2.0,
                            static_cast<double>(h) / 2 - Icon.height() / 2.0),
                    Icon);
    }
    // The owner receives the same painter, after the caption and icon, so anything it draws lies
    // on top.
    emit Paint(g);
}

void KXWhiteButton::mousePressEvent(QMouseEvent* event)
{
    // Cleared at every press, so a refused press leaves the move and release handlers doing
    // nothing.
    mPressTaken = false;
    if (!mEnabled) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    // The owner is asked about any button before the left-button check, so it can take right or
    // middle presses too.
    if (MouseDown && MouseDown(pos.x(), pos.y())) {
        mOverideMouse = true;
        mPressTaken = true;
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        // A contextual click, or another button, that the owner did not take.
        event->ignore();
        return;
    }
    mState = 1;
    repaint();
    mPressTaken = true;
    event->accept();
}

void KXWhiteButton::mouseMoveEvent(QMouseEvent* event)
{
    // Reacts only while a press taken by this button is held down.
    if (!mPressTaken || event->buttons() == Qt::NoButton) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int64_t x = pos.x();
    const int64_t y = pos.y();
    if (mOverideMouse) {
        emit MouseDrag(x, y);
        return;
    }
    // Repeated reports of the same position are dropped before any test.
    if (x == mDragLastX && y == mDragLastY) {
        return;
    }
    mDragLastX = x;
    mDragLastY = y;
    mState = inside(x, y) ? 1 : 0;
    // Redraws only when the pointer crosses the edge, in or out.
    if (mState == mDragLastState) {
        return;
    }
    mDragLastState = mState;
    repaint();
}

void KXWhiteButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mPressTaken) {
        event->ignore();
        return;
    }
    mPressTaken = false;
    const QPoint pos = event->position().toPoint();
    const int64_t x = pos.x();
    const int64_t y = pos.y();
    // A takeover ends with `MouseUp` alone: no redraw and no `Action`.
    if (mOverideMouse) {
        mOverideMouse = false;
        emit MouseUp(x, y);
        return;
    }
    mState = 0;
    // Reset to -1 so that the first move of the next press always differs from it and redraws.
    mDragLastState = -1;
    mDragLastX = -1;
    mDragLastY = -1;
    repaint();
    if (inside(x, y)) {
        emit Action();
    }
}

void KXWhiteButton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    open();
}

bool KXWhiteButton::event(QEvent* event)
{
    // The button is drawn disabled while its window is inactive. Children hear of their
    // window's activation through the window (de)activate events.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        // `update` schedules a repaint; `paintEvent` reads `isActiveWindow()` when it runs.
        update();
    }
    return QWidget::event(event);
}
