/*
 * Lays out toolbar items left to right with 13-pixel gaps, paints them on a fixed grey band and
 * turns a press and release on the same item into `Action`. Items are held in `mToolList` as
 * shared pointers. `performLayout` sets each item's `Left`, and `DrawItem` moves it there after
 * drawing. A left press on an enabled item stores its index and draws it pressed. Moves then
 * switch the pressed look as the pointer leaves or returns, and a release over that item raises
 * `Action`. `open` runs once and sets each item's `Enabled` through the `ValidateItem` callback.
 */
#include "KXToolbar.h"

#include "platform/widgets/CanvasKit.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// With item widths 40 and 30, the lefts are 13 and 66, and the next item would start at 109.
constexpr int64_t kGap = 13;
const QColor kBackground(173, 182, 191);
const QColor kBorder(85, 85, 85);

} // namespace

KXToolbar::KXToolbar(QWidget* parent) : QWidget(parent)
{
    // Hovering shows the help text of the item under the pointer.
    setMouseTracking(true);
}

KXToolbar::~KXToolbar()
{
    // Items are closed before the list drops its references.
    closeItems();
}

void KXToolbar::open()
{
    if (mOpened) {
        return;
    }
    mOpened = true;
    // `Open` is raised before validation, so a directly connected owner that appends items or sets
    // `ValidateItem` in its slot has them take part in the first validation.
    emit Open();
    validateItems();
}

void KXToolbar::AppendItem(std::shared_ptr<KXToolbarItem> item)
{
    // A null item is ignored. Nothing is laid out or repainted here.
    if (item) {
        mToolList.push_back(std::move(item));
    }
}

void KXToolbar::performLayout()
{
    int64_t x = kGap;
    for (const auto& item : mToolList) {
        item->Left = x;
        x += item->WidthForDisplayMode(mDisplayMode) + kGap;
    }
}

void KXToolbar::setDisplayMode(int64_t mode)
{
    mDisplayMode = mode;
    // Item widths depend on the display mode, so the lefts are recomputed.
    performLayout();
}

void KXToolbar::SetupBorders(const QString& borders)
{
    mBorders = borders;
}

void KXToolbar::setDrawBackground(bool draw)
{
    mDontDrawBackground = !draw;
}

void KXToolbar::validateItems()
{
    for (const auto& item : mToolList) {
        // Without a `ValidateItem` callback every item is disabled.
        item->Enabled = ValidateItem ? ValidateItem(*item) : false;
    }
    update();
}

void KXToolbar::setItemsEnabled(bool on)
{
    mItemsEnabled = on;
    update();
}

QColor KXToolbar::BackgroundColour()
{
    return kBackground;
}

int64_t KXToolbar::FindToolAtPoint(int64_t x, int64_t y) const
{
    // Bounds are strict. An item with left 13 and width 40 answers x 14 to 52 only; its edges, the
    // gaps and the top and bottom rows give -1.
    if (!(0 < y && y < height())) {
        return -1;
    }
    for (std::size_t i = 0; i < mToolList.size(); ++i) {
        const KXToolbarItem& item = *mToolList[i];
        if (item.Left < x && x < item.Left + item.WidthForDisplayMode(mDisplayMode)) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

void KXToolbar::performSelector(const QString& identifier)
{
    for (const auto& item : mToolList) {
        // The first item whose identifier matches, ignoring case, raises `Action`; no match raises
        // nothing.
        if (item->identifier.compare(identifier, Qt::CaseInsensitive) == 0) {
            emit Action(item.get());
            return;
        }
    }
}

KXToolbarItem* KXToolbar::item(int64_t index) const
{
    // Out-of-range indices, such as -1 for "no tool", give null.
    if (index < 0 || index >= itemCount()) {
        return nullptr;
    }
    return mToolList[static_cast<std::size_t>(index)].get();
}

void KXToolbar::DrawItem(QPainter& g, int64_t index, int64_t state)
{
    KXToolbarItem* target = item(index);
    if (!target) {
        return;
    }
    // Where the layout puts the item; it is drawn at its current `Left` first, so an item
    // appended after the last layout shows at its place from the next painting on.
    int64_t x = kGap;
    for (int64_t i = 0; i < index; ++i) {
        x += mToolList[static_cast<std::size_t>(i)]->WidthForDisplayMode(mDisplayMode) + kGap;
    }
    const int64_t width = target->WidthForDisplayMode(mDisplayMode);
    const int64_t height = g.device() ? g.device()->height() : 0;
    // The background is cleared from 6 pixels left of the item to its right end, one pixel short
    // of the device height.
    DrawToolbarBackground(g, target->Left - 6, 0, width + 6, height - 1);
    // An enabled item is drawn in the requested state only while its window is active; otherwise
    // it is drawn disabled.
    if (target->Enabled && isActiveWindow()) {
        target->Draw(g, state, mDisplayMode);
    } else {
        target->Draw(g, KXToolbarItem::Disabled, mDisplayMode);
    }
    target->Left = x;
}

void KXToolbar::DrawToolbarBackground(QPainter& g, int64_t x, int64_t y, int64_t width,
                                      int64_t height)
{
    CanvasKit::FillRect(g, static_cast<double>(x), static_cast<double>(y),
                        static_cast<double>(width), static_cast<double>(height), kBackground);
}

bool KXToolbar::itemsActive() const
{
    return isActiveWindow() && isEnabled() && mItemsEnabled;
}

void KXToolbar::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const int64_t w = width();
    const int64_t h = height();
    DrawToolbarBackground(g, 0, 0, w, h);
    const bool active = itemsActive();
    for (int64_t i = 0; i < itemCount(); ++i) {
        int64_t state = KXToolbarItem::Disabled;
        if (active) {
            // Only the pressed item, and only while the pointer is still over it, is drawn
            // pressed.
            state = i == mMouseDownTool && mDragLastDrawnState == 1 ? KXToolbarItem::Pressed
                                                                    : KXToolbarItem::Normal;
        }
        DrawItem(g, i, state);
    }
    // A "b" anywhere in the border string draws a bottom line.
    if (mBorders.contains(QLatin1Char('b'))) {
        CanvasKit::DrawLine(g, 0, h - 1, w, h - 1, kBorder);
    }
}

void KXToolbar::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // A right press is taken only when `ContextualMenuClick` exists and returns true. It then
        // remembers a contextual press, so its release is accepted.
        const bool taken = ContextualMenuClick && ContextualMenuClick(0);
        mPress = taken ? Press::Contextual : Press::None;
        event->setAccepted(taken);
        return;
    }
    mPress = Press::None;
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mMouseDownTool = FindToolAtPoint(pos.x(), pos.y());
    const KXToolbarItem* pressed = item(mMouseDownTool);
    // A press on a gap, a disabled item, or a toolbar with items turned off is ignored.
    if (!pressed || !pressed->Enabled || !mItemsEnabled) {
        event->ignore();
        return;
    }
    mPress = Press::Item;
    // Qt reports no drag until the pointer moves: the press counts as the first drag report,
    // so the item looks pressed at once.
    mDragLastDrawnState = 1;
    update();
    event->accept();
}

void KXToolbar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int64_t found = FindToolAtPoint(pos.x(), pos.y());
    if (event->buttons() == Qt::NoButton) {
        const KXToolbarItem* over = item(found);
        // While hovering, the tooltip follows the item under the pointer, and it is cleared over
        // gaps.
        setToolTip(over ? over->HelpTag : QString());
        return;
    }
    if (mPress != Press::Item) {
        return;
    }
    const int64_t over = found == mMouseDownTool ? 1 : 0;
    // Repaints only when the pointer crosses the pressed item's boundary.
    if (mDragLastDrawnState != over) {
        mDragLastDrawnState = over;
        update();
    }
}

void KXToolbar::mouseReleaseEvent(QMouseEvent* event)
{
    if (mPress == Press::None) {
        event->ignore();
        return;
    }
    const bool itemPress = mPress == Press::Item;
    mPress = Press::None;
    const QPoint pos = event->position().toPoint();
    const int64_t found = FindToolAtPoint(pos.x(), pos.y());
    // `Action` goes only to an item press released over the same item.
    KXToolbarItem* released = itemPress && found == mMouseDownTool ? item(found) : nullptr;
    // The press ends before `Action` is raised: an owner that opens a dialog from it shows the
    // toolbar at rest meanwhile.
    mMouseDownTool = -1;
    // A resting value that matches neither 0 nor 1, so no item is drawn pressed.
    mDragLastDrawnState = -1000;
    update();
    if (released) {
        emit Action(released);
    }
}

void KXToolbar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    open();
}

bool KXToolbar::event(QEvent* event)
{
    // Items are drawn disabled while the window is inactive or the toolbar disabled. Children
    // hear of their window's activation through the window (de)activate events.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate ||
        event->type() == QEvent::EnabledChange) {
        update();
    }
    return QWidget::event(event);
}

void KXToolbar::closeItems()
{
    for (const auto& item : mToolList) {
        // Each item is closed, then the list is emptied.
        item->Close();
    }
    mToolList.clear();
}
