/*
 * Paints the state of a `KXCalendarModel` and passes the widget's events to it. The constructor
 * connects the model's event callbacks to Qt signals and its canvas callbacks to `update`,
 * `repaint`, focus and window activation. Each paint first gives the model the widget's size and a
 * text-measuring function through `Layout`. It then draws the background, the optional frame, the
 * title band with its arrows, the day bar and every cell, in that order. Presses go to the model's
 * `MouseDown`, and `mPressTaken` records whether the model took the press, since only then are
 * drags and the release passed on.
 */
#include "KXCalendarControl.h"

#include "platform/widgets/CanvasKit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

namespace {

// Fixed colours, not palette colours: the day squares and weekday letters look the same under any
// desktop theme.
const QColor kDayBar(204, 204, 204);
const QColor kWeekdayLetters(85, 85, 85);
const QColor kHighlighted(204, 204, 204);
const QColor kSelected(60, 118, 192);
const QColor kSelectedNumber(255, 255, 255);
const QColor kOtherMonthNumber(128, 128, 128);

// Truncates toward zero, so 2.7 gives 2 and -2.7 gives -2; pixel offsets below are rounded this
// way.
int64_t trunc64(double value)
{
    return static_cast<int64_t>(std::trunc(value));
}

// Handed to the model's `Layout` as its text-measuring function, so the model measures with the
// real font built from a name and a size.
double textHeight(const QString& fontName, int64_t fontSize, const QString& text, double wrap)
{
    return CanvasKit::TextHeight(CanvasKit::Font(fontName, fontSize), text, wrap);
}

// `save` and `restore` keep the antialiasing, empty pen and brush from leaking into later drawing
// on the same painter.
void fillTriangle(QPainter& g, QPointF a, QPointF b, QPointF c, const QColor& colour)
{
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    g.drawPolygon(QPolygonF({a, b, c}));
    g.restore();
}

} // namespace

KXCalendarControl::KXCalendarControl(QWidget* parent) : QWidget(parent)
{
    // Hovering highlights the day under the pointer.
    setMouseTracking(true);
    // Without focus until `setAcceptFocus(true)` switches to click focus.
    setFocusPolicy(Qt::NoFocus);

    // The model's callbacks capture `this`; the model is a member, so they cannot outlive the
    // widget.
    mModel.events.Changed = [this] { emit Changed(); };
    mModel.events.MonthChanged = [this] { emit MonthChanged(); };
    mModel.events.Open = [this] { emit Open(); };
    mModel.events.ShortcutMenuClick = [this](const QString& key, int64_t x, int64_t y) {
        emit ShortcutMenuClick(key, x, y);
    };
    // `Invalidate` schedules a paint, while `Refresh` paints at once.
    mModel.canvas.Invalidate = [this] { update(); };
    mModel.canvas.Refresh = [this] { repaint(); };
    mModel.canvas.SetFocus = [this] { setFocus(Qt::MouseFocusReason); };
    mModel.canvas.Active = [this] { return isActiveWindow(); };
}

void KXCalendarControl::open()
{
    if (mOpened) {
        return;
    }
    mOpened = true;
    // The model gets the current size before its `Open` runs.
    mModel.setSize(width(), height());
    mModel.Open();
}

// Each setter stores its value and schedules a repaint; values kept in the model take effect at
// the next paint's `Layout`.
void KXCalendarControl::setBackgroundColor(const QColor& colour)
{
    mBackgroundColor = colour;
    update();
}

void KXCalendarControl::setBorderColor(const QColor& colour)
{
    mBorderColor = colour;
    update();
}

void KXCalendarControl::setBorderVisible(bool on)
{
    mBorderVisible = on;
    update();
}

void KXCalendarControl::setDayBarFont(const QString& name)
{
    mModel.DayBarFont = name;
    update();
}

void KXCalendarControl::setDayBarFontSize(int64_t size)
{
    mModel.DayBarFontSize = size;
    update();
}

void KXCalendarControl::setDayBarVisible(bool on)
{
    mModel.DayBarVisible = on;
    update();
}

void KXCalendarControl::setNavigationBarVisible(bool on)
{
    mModel.NavigationBarVisible = on;
    update();
}

void KXCalendarControl::setTextFont(const QString& name)
{
    mTextFont = name;
    update();
}

void KXCalendarControl::setTextSize(int64_t size)
{
    mTextSize = size;
    update();
}

void KXCalendarControl::setTitleFont(const QString& name)
{
    mModel.TitleFont = name;
    update();
}

void KXCalendarControl::setTitleFontSize(int64_t size)
{
    mModel.TitleFontSize = size;
    update();
}

void KXCalendarControl::setTitleVisible(bool on)
{
    mModel.TitleVisible = on;
    update();
}

void KXCalendarControl::setAcceptFocus(bool on)
{
    mModel.AcceptFocus = on;
    // Click focus: a press can give focus, but Tab does not. No repaint is needed because nothing
    // drawn changes.
    setFocusPolicy(on ? Qt::ClickFocus : Qt::NoFocus);
}

// Both colours are read from the palette at each call, so a theme change shows at the next paint.
QColor KXCalendarControl::textColour() const
{
    return palette().color(QPalette::WindowText);
}

QColor KXCalendarControl::fillColour() const
{
    return palette().color(QPalette::Button);
}

void KXCalendarControl::DrawThemeTitleBar(QPainter& g)
{
    // The band spans the space between the two arrow squares; with width 200 and title height 20
    // it is 160 wide, starting at x 20.
    const double t = static_cast<double>(mModel.TitleHeight());
    CanvasKit::FillRect(g, t, 0, width() - t, t, fillColour());
}

void KXCalendarControl::DrawThemeNavigationButtons(QPainter& g)
{
    const double t = static_cast<double>(mModel.TitleHeight());
    // Two squares, each title-height on a side, at the band's left and right ends.
    CanvasKit::FillRect(g, 0, 0, t, t, fillColour());
    CanvasKit::FillRect(g, width() - t, 0, t, t, fillColour());
}

void KXCalendarControl::DrawThemeDayBar(QPainter& g)
{
    // Inset one pixel left and right and one pixel short of the day bar's height, just below the
    // title band.
    CanvasKit::FillRect(g, 1, static_cast<double>(mModel.TitleHeight()), width() - 2.0,
                        static_cast<double>(mModel.DayBarHeight() - 1), kDayBar);
}

void KXCalendarControl::DrawCell(QPainter& g, int64_t row, int64_t column)
{
    const QFont font = CanvasKit::Font(mTextFont, mTextSize);
    const Date date = mModel.DayMatrix().value(row, column);
    const QString text = QString::number(date.Day());

    const int64_t cellWidth = mModel.CellWidth();
    const int64_t cellHeight = mModel.CellHeight();
    const int64_t margin = mModel.CellMargin();
    // Cell origin inside its margin, below the title and day bar. With cell width 28, margin 2 and
    // column 3, x0 is 86. With title 20, day bar 16, row 1 and cell height 24, y0 is 20 + 16 + 24
    // + 2 = 62.
    const int64_t x0 = column * cellWidth + margin;
    const int64_t y0 = mModel.TitleHeight() + mModel.DayBarHeight() + row * cellHeight + margin;

    const bool highlighted = mModel.DayHighlightMatrix().value(row, column);
    // A highlight wins over a selection: a highlighted selected day shows the highlight colour.
    const bool filledSelected = !highlighted && mModel.DaySelectedMatrix().value(row, column);
    const QColor square = highlighted      ? kHighlighted
                          : filledSelected ? kSelected
                                           : mBackgroundColor;
    // The square's side follows the longer side of the cell. A cell too small for its margins
    // gets no square.
    const int64_t side = std::max(cellWidth - 2 * margin - 2, cellHeight - 2 * margin - 2);
    // With cell 28 by 24 and margin 2 the side is max(22, 18) = 22.
    CanvasKit::FillRect(g, static_cast<double>(x0), static_cast<double>(y0),
                        static_cast<double>(side), static_cast<double>(side), square);

    QFont numberFont = font;
    // Marked days are underlined.
    numberFont.setUnderline(mModel.isDateMarked(date));
    g.setFont(numberFont);
    // The square has a fixed colour, so the number does too: the desktop's text colour is
    // light under a dark theme and would vanish on the light squares.
    const QColor colour = date.Month() != mModel.GetMonth() ? kOtherMonthNumber
                          : filledSelected                  ? kSelectedNumber
                                                            : CanvasKit::TextColourOn(square);
    const double textWidth = CanvasKit::TextWidth(numberFont, text);
    const double height = CanvasKit::TextHeight(numberFont, text, static_cast<double>(cellWidth));
    // Centres the number, shifted left by half the margin. With cell width 28, text width 12 and
    // margin 2 this gives 14 - 6 - 1 = 7, so x is x0 + 7.
    const double x = static_cast<double>(
        x0 + trunc64(cellWidth / 2.0 - textWidth / 2 - static_cast<double>(margin) / 2));
    // Baseline: ascent plus half the cell height, less half the text height and the margin. With
    // ascent 10, cell height 24, text height 14 and margin 2 this gives 10 + 12 - 7 - 2 = 13 below
    // y0.
    const double y =
        static_cast<double>(y0 + trunc64(CanvasKit::Ascent(numberFont) + cellHeight / 2.0 -
                                         height / 2 - static_cast<double>(margin)));
    CanvasKit::DrawString(g, text, x, y, colour);
    // Puts back the font without the underline.
    g.setFont(font);
}

void KXCalendarControl::paintEvent(QPaintEvent*)
{
    if (isHidden()) {
        return;
    }
    // Size and layout are refreshed before anything is read, because title height, day-bar height
    // and cell sizes depend on the current size and fonts.
    mModel.setSize(width(), height());
    mModel.Layout(&textHeight);

    QPainter g(this);
    const int64_t w = width();
    const int64_t h = height();
    const int64_t t = mModel.TitleHeight();
    const int64_t d = mModel.DayBarHeight();

    CanvasKit::FillRect(g, 0, 0, static_cast<double>(w - 1), static_cast<double>(h - 1),
                        mBackgroundColor);
    if (mBorderVisible) {
        CanvasKit::FrameRect(g, 0, 0, w, h - 1, mBorderColor);
    }

    // A zero title height means no title band; the arrows are drawn only inside the band.
    if (t > 0) {
        DrawThemeTitleBar(g);
        const QFont titleFont = CanvasKit::Font(mModel.TitleFont, mModel.TitleFontSize);
        g.setFont(titleFont);
        const QString title = getLabelForMonth(mModel.GetMonth()) + QStringLiteral(" - ") +
                              QString::number(mModel.GetYear());
        const double x = w / 2.0 - CanvasKit::TextWidth(titleFont, title) / 2;
        const double baseline =
            t / 2.0 - CanvasKit::TextHeight(titleFont, title, static_cast<double>(w)) / 2 +
            CanvasKit::Ascent(titleFont);
        CanvasKit::DrawString(g, title, x, baseline, textColour());
        if (mModel.NavigationBarVisible) {
            DrawThemeNavigationButtons(g);
            // With title height 20: inset 6, middle 10. The left triangle has its tip at (6,10)
            // and its base at x 14 from y 6 to y 14, so it points left; the right one mirrors it.
            const double inset = static_cast<double>(trunc64(t / 3.3));
            const double middle = static_cast<double>(trunc64(t / 2.0));
            const double td = static_cast<double>(t);
            const double wd = static_cast<double>(w);
            fillTriangle(g, {inset, middle}, {td - inset, inset}, {td - inset, td - inset},
                         textColour());
            fillTriangle(g, {wd - inset, middle}, {wd - td + inset, td - inset},
                         {wd - td + inset, inset}, textColour());
        }
    }

    const int64_t cellWidth = mModel.CellWidth();
    if (d > 0) {
        DrawThemeDayBar(g);
        const QFont font = CanvasKit::Font(mTextFont, mTextSize);
        g.setFont(font);
        // Each column's letter comes from the weekday of its first-row date, cut to one character.
        for (int64_t column = 0; column < mModel.DayMatrix().Columns(); ++column) {
            const QString letter =
                getLabelForDayOfWeek(mModel.DayMatrix().value(0, column).DayOfWeek()).left(1);
            const double x = static_cast<double>(
                column * cellWidth +
                trunc64(cellWidth / 2.0 - CanvasKit::TextWidth(font, letter) / 2));
            const double y = static_cast<double>(
                trunc64(t + d / 2.0 -
                        CanvasKit::TextHeight(font, letter, static_cast<double>(cellWidth)) / 2 +
                        CanvasKit::Ascent(font)));
            CanvasKit::DrawString(g, letter, x, y, kWeekdayLetters);
        }
    }

    // Cells are drawn last, over the background, in row-major order.
    for (int64_t row = 0; row < mModel.DayMatrix().Rows(); ++row) {
        for (int64_t column = 0; column < mModel.DayMatrix().Columns(); ++column) {
            DrawCell(g, row, column);
        }
    }
}

void KXCalendarControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The model sees the new size before the next paint.
    mModel.setSize(width(), height());
}

void KXCalendarControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // Only the left and right buttons are handled; a right press is passed as contextual. Other
    // buttons are ignored and go on to the parent.
    const bool contextual = event->button() == Qt::RightButton;
    if (!contextual && event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mPressTaken = mModel.MouseDown(pos.x(), pos.y(), contextual);
    // A press the model refuses stays unaccepted, so it reaches the parent.
    event->setAccepted(mPressTaken);
}

void KXCalendarControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // With no button down a move is a hover; with a button down it is a drag, forwarded only when
    // the model took the press.
    if (event->buttons() == Qt::NoButton) {
        mModel.MouseMove(pos.x(), pos.y());
    } else if (mPressTaken) {
        mModel.MouseDrag(pos.x(), pos.y());
    }
}

void KXCalendarControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Releases that end no taken press are ignored, so they pass on to the parent.
    if (!mPressTaken) {
        event->ignore();
        return;
    }
    mPressTaken = false;
    const QPoint pos = event->position().toPoint();
    mModel.MouseUp(pos.x(), pos.y());
}

void KXCalendarControl::leaveEvent(QEvent* event)
{
    // Clears the hover state in the model when the pointer leaves.
    mModel.MouseExit();
    QWidget::leaveEvent(event);
}

bool KXCalendarControl::event(QEvent* event)
{
    // The hover highlight goes as if the pointer had left: when the context menu takes the
    // pointer, and when another window (the editor opened from that menu, a dialog) takes the
    // activation, after which no leave event comes. Moving over the calendar again brings it
    // back.
    if (event->type() == QEvent::ContextMenu || event->type() == QEvent::WindowDeactivate) {
        mModel.MouseExit();
    }
    return QWidget::event(event);
}

void KXCalendarControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first show opens the calendar; `open` ignores any later call.
    open();
}
