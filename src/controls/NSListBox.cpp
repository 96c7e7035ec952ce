/*
 * Turns a tree widget into a flat single-selection list with striped rows, per-column alignment
 * and width rules, and owner hooks for presses and cell backgrounds. The delegate paints each cell
 * by calling back into the list for the background and the column placement, then lets the style
 * draw the text, icon and check box with its own selection marks removed. `paintEvent` carries the
 * stripes on below the last row. Presses on the rows and on the heading row go first to
 * `ContextualClick` (right button) and `MouseDown`. A taken press sets a flag that swallows the
 * moves made with a button held and the matching release. Focus changes not caused by a popup
 * switch the selection colour.
 */
#include "NSListBox.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

namespace {

// Paints each cell's background the list's way, then its text and icon without the style's
// selection or focus marks.
class StripedDelegate : public QStyledItemDelegate
{
public:
    // The list is the delegate's parent object, so the delegate is deleted with the list.
    explicit StripedDelegate(NSListBox* list) : QStyledItemDelegate(list), mList(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The background is painted first; the style then draws over it with its own background
        // brush and alternate shading turned off.
        mList->paintCellBackground(*painter, index.row(), index.column(), option.rect);
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // Selection is read before the flags are cleared below, because the text colour depends on
        // it.
        const bool selected = cell.state.testFlag(QStyle::State_Selected);
        cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        cell.backgroundBrush = Qt::NoBrush;
        cell.features &= ~QStyleOptionViewItem::Alternate;
        // The backgrounds are fixed light colours whatever the desktop's theme, so the text is
        // black, and white on the blue of a selection in a focused list.
        cell.palette.setColor(QPalette::Text,
                              selected && mList->HasFocus() ? Qt::white : Qt::black);
        // A check box is white with a black mark, as on any light background.
        cell.palette.setColor(QPalette::Base, Qt::white);
        const QWidget* widget = cell.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        // Without a widget there is no style to draw with, so the cell keeps only its background.
        if (!style) {
            return;
        }
        const int offset = mList->ColumnAlignmentOffset(index.column());
        // The vertical alignment from the model is kept; only the horizontal part is replaced.
        const Qt::Alignment vertical = cell.displayAlignment & Qt::AlignVertical_Mask;
        switch (mList->ColumnAlignment(index.column())) {
        case NSListBox::Alignment::Default:
            break;
        case NSListBox::Alignment::Left:
            cell.displayAlignment = Qt::AlignLeft | vertical;
            // The offset moves the whole text rectangle: 4 shifts it right by 4 pixels, -4 left.
            cell.rect.translate(offset, 0);
            break;
        case NSListBox::Alignment::Center:
            cell.displayAlignment = Qt::AlignHCenter | vertical;
            cell.rect.translate(offset, 0);
            break;
        case NSListBox::Alignment::Right:
            cell.displayAlignment = Qt::AlignRight | vertical;
            cell.rect.translate(offset, 0);
            break;
        // The style draws the cell with empty text, so the icon and check box still appear, and
        // the text is then drawn separately against the decimal point.
        case NSListBox::Alignment::Decimal: {
            const QString text = cell.text;
            cell.text.clear();
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
            paintOnDecimalPoint(*painter, cell, text, offset);
            return;
        }
        }
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        paintCheckMark(*painter, cell, style);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Every row takes the list's single height, whatever its contents, which matches the
        // uniform row heights set in the constructor.
        size.setHeight(mList->rowHeightInPixels());
        return size;
    }

private:
    // The style marks a check box in the text's colour, which is white on a focused
    // selection: the box is drawn again over it with a black mark.
    static void paintCheckMark(QPainter& painter, const QStyleOptionViewItem& cell, QStyle* style)
    {
        if (!(cell.features & QStyleOptionViewItem::HasCheckIndicator)) {
            return;
        }
        QStyleOptionViewItem box = cell;
        // The box is placed where the style puts the check indicator, and its on, off and partial
        // flags are reset and then set again from the cell's check state.
        box.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, cell.widget);
        box.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
        switch (cell.checkState) {
        case Qt::Checked:
            box.state |= QStyle::State_On;
            break;
        case Qt::PartiallyChecked:
            box.state |= QStyle::State_NoChange;
            break;
        case Qt::Unchecked:
            box.state |= QStyle::State_Off;
            break;
        }
        box.palette.setColor(QPalette::Text, Qt::black);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, &painter, cell.widget);
    }

    // Writes the text so that its decimal point (or its end, without one) stands `offset`
    // pixels from the cell's right edge.
    static void paintOnDecimalPoint(QPainter& painter, const QStyleOptionViewItem& cell,
                                    const QString& text, int offset)
    {
        const QFontMetrics metrics(cell.font);
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        // The anchor is the cell's right edge plus the offset: left 100, width 80 and offset -20
        // give 160, so for "12.5", with "12" 14 pixels wide, the text starts at 146.
        const int anchor = cell.rect.left() + cell.rect.width() + offset;
        const int left = anchor - metrics.horizontalAdvance(point < 0 ? text : text.left(point));
        painter.save();
        painter.setClipRect(cell.rect, Qt::IntersectClip);
        painter.setFont(cell.font);
        painter.setPen(cell.palette.color(QPalette::Text));
        // The box spans the whole text plus one pixel, so the text is not elided; the clip still
        // keeps it within the cell.
        const QRect box(left, cell.rect.top(), metrics.horizontalAdvance(text) + 1,
                        cell.rect.height());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter.restore();
    }

    NSListBox* mList;
};

} // namespace

NSListBox::NSListBox(QWidget* parent) : QTreeWidget(parent)
{
    // Without expansion decoration and with whole-row single selection, the tree behaves as a
    // plain list; uniform heights let the view use one row height for all rows.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new StripedDelegate(this));
    // Presses on the heading row reach the owner's MouseDown as those on the rows do.
    header()->viewport()->installEventFilter(this);
}

bool NSListBox::eventFilter(QObject* watched, QEvent* event)
{
    // Objects other than the heading's viewport go through the default handling.
    if (watched != header()->viewport()) {
        return QTreeWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Heading coordinates are mapped into the list's own coordinates, the same ones
        // `pressTaken` gives for presses on the rows.
        const QPoint pos = header()->viewport()->mapTo(this, mouse->position().toPoint());
        mHeaderPressConsumed = pressTakenAt(pos, mouse->button());
        // Returning true swallows the press, so the heading does not also act on it.
        return mHeaderPressConsumed;
    }
    case QEvent::MouseMove:
        // Moves are swallowed only while a taken heading press still holds a button.
        return mHeaderPressConsumed && static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
    case QEvent::MouseButtonRelease:
        if (mHeaderPressConsumed) {
            mHeaderPressConsumed = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}

void NSListBox::open()
{
    if (mOpened) {
        return;
    }
    mOpened = true;
    emit Open();
}

int64_t NSListBox::ListIndex() const
{
    // Returns the first selected top-level row; an empty list or no selection gives -1.
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (rowSelected(row)) {
            return row;
        }
    }
    return -1;
}

bool NSListBox::rowSelected(int64_t row) const
{
    if (row < 0 || row >= topLevelItemCount()) {
        return false;
    }
    return selectionModel() && selectionModel()->isRowSelected(static_cast<int>(row), rootIndex());
}

void NSListBox::setColumnWidths(const QString& widths)
{
    mColumnWidths = widths;
    // Turning off the stretch of the last column keeps the computed widths as they are.
    header()->setStretchLastSection(false);
    applyColumnWidths();
}

void NSListBox::applyColumnWidths()
{
    if (mColumnWidths.isEmpty()) {
        return;
    }
    struct Width
    {
        double value;
        bool share;
    };
    std::vector<Width> widths;
    double fixed = 0;
    double shares = 0;
    // Parses the width text: with "100, 2*, *" on a viewport 400 wide, fixed is 100, shares are 3
    // and the remaining 300 is split into 200 and 100. A bare star counts as one share, negative
    // numbers become 0, and text that is not a number reads as 0.
    for (QString part : mColumnWidths.split(QLatin1Char(','))) {
        part = part.trimmed();
        if (part.endsWith(QLatin1Char('*'))) {
            const QString number = part.chopped(1).trimmed();
            const double share = number.isEmpty() ? 1 : std::max(0.0, number.toDouble());
            widths.push_back({share, true});
            shares += share;
        } else {
            const double pixels = std::max(0.0, part.toDouble());
            widths.push_back({pixels, false});
            fixed += pixels;
        }
    }
    // Clamped at zero, so shares get 0 pixels when the fixed widths already fill the viewport.
    const double left = std::max(0.0, viewport()->width() - fixed);
    // Entries beyond the column count are ignored; columns with no entry keep their current width.
    const int count = std::min(columnCount(), static_cast<int>(widths.size()));
    for (int column = 0; column < count; ++column) {
        const Width& w = widths[static_cast<std::size_t>(column)];
        const double pixels = w.share ? (shares > 0 ? left * w.value / shares : 0) : w.value;
        // Fractional pixels are truncated.
        header()->resizeSection(column, static_cast<int>(pixels));
    }
}

void NSListBox::setDefaultRowHeight(int height)
{
    mDefaultRowHeight = height;
    // Relayout makes the view ask `sizeHint` again; a height of 0 or less falls back to the
    // font-based height.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

NSListBox::ColumnPlacement* NSListBox::placementFor(int column)
{
    if (column < 0) {
        return nullptr;
    }
    if (static_cast<std::size_t>(column) >= mColumnPlacement.size()) {
        // Grows the table so that any non-negative column can be set; a negative column is
        // ignored.
        mColumnPlacement.resize(static_cast<std::size_t>(column) + 1);
    }
    // `update` only schedules the repaint, so it runs after the caller has written the new value.
    viewport()->update();
    return &mColumnPlacement[static_cast<std::size_t>(column)];
}

NSListBox::ColumnPlacement NSListBox::placementOf(int column) const
{
    // A column never set reads as a value-initialised placement.
    if (column < 0 || static_cast<std::size_t>(column) >= mColumnPlacement.size()) {
        return {};
    }
    return mColumnPlacement[static_cast<std::size_t>(column)];
}

void NSListBox::setColumnAlignment(int column, Alignment alignment)
{
    if (ColumnPlacement* placement = placementFor(column)) {
        placement->alignment = alignment;
    }
}

NSListBox::Alignment NSListBox::ColumnAlignment(int column) const
{
    return placementOf(column).alignment;
}

void NSListBox::setColumnAlignmentOffset(int column, int pixels)
{
    if (ColumnPlacement* placement = placementFor(column)) {
        placement->offset = pixels;
    }
}

int NSListBox::ColumnAlignmentOffset(int column) const
{
    return placementOf(column).offset;
}

int NSListBox::rowHeightInPixels() const
{
    if (mDefaultRowHeight > 0) {
        return mDefaultRowHeight;
    }
    // Font height plus 4: a font 16 pixels high gives rows of 20.
    return fontMetrics().height() + 4;
}

QColor NSListBox::SelectedFocusColour()
{
    return QColor(61, 127, 229);
}

QColor NSListBox::SelectedNoFocusColour()
{
    return QColor(192, 192, 192);
}

QColor NSListBox::OddRowColour()
{
    return QColor(237, 241, 255);
}

QColor NSListBox::EvenRowColour()
{
    return QColor(255, 255, 255);
}

void NSListBox::paintCellBackground(QPainter& g, int64_t row, int64_t column, const QRect& rect)
{
    // The owner paints in cell-local coordinates, clipped to the cell; returning true skips the
    // default colour.
    if (CellBackgroundPaint) {
        g.save();
        g.setClipRect(rect, Qt::IntersectClip);
        g.translate(rect.topLeft());
        const bool painted = CellBackgroundPaint(g, row, column, rect.size());
        g.restore();
        if (painted) {
            return;
        }
    }
    QColor colour;
    if (rowSelected(row)) {
        // A selected row's colour follows `mHasFocus`, which popup focus changes leave as it is.
        colour = mHasFocus ? SelectedFocusColour() : SelectedNoFocusColour();
    } else {
        // Row 0 is even and row 1 odd, so the stripes start with the even colour at the top.
        colour = row % 2 != 0 ? OddRowColour() : EvenRowColour();
    }
    g.fillRect(rect, colour);
}

bool NSListBox::pressTaken(QMouseEvent* event)
{
    return pressTakenAt(viewport()->mapTo(this, event->position().toPoint()), event->button());
}

bool NSListBox::pressTakenAt(QPoint pos, Qt::MouseButton button)
{
    // A right press the context handler declines is still offered to `MouseDown`.
    if (button == Qt::RightButton && ContextualClick && ContextualClick(pos.x(), pos.y())) {
        return true;
    }
    return MouseDown && MouseDown(pos.x(), pos.y());
}

void NSListBox::mousePressEvent(QMouseEvent* event)
{
    // Set at every press, so a refused press also clears the flag a previous taken press may have
    // left set.
    mPressConsumed = pressTaken(event);
    if (mPressConsumed) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void NSListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Handled like a press, so the second click of a double click can be taken on its own.
    mPressConsumed = pressTaken(event);
    if (mPressConsumed) {
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void NSListBox::mouseMoveEvent(QMouseEvent* event)
{
    // Moves are swallowed only while a taken press still holds a button.
    if (mPressConsumed && event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void NSListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (mPressConsumed) {
        mPressConsumed = false;
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void NSListBox::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    // A context menu takes the focus only while it is open: the list keeps its colours.
    if (event->reason() != Qt::PopupFocusReason) {
        focusChanged(true);
    }
}

void NSListBox::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        focusChanged(false);
    }
}

void NSListBox::focusChanged(bool hasFocus)
{
    mHasFocus = hasFocus;
    // Only a selected row's colour depends on focus, so the list repaints only when a row is
    // selected.
    if (ListIndex() != -1) {
        viewport()->update();
    }
    if (hasFocus) {
        emit GotFocus();
    } else {
        emit LostFocus();
    }
}

void NSListBox::paintEvent(QPaintEvent* event)
{
    // The view paints the existing rows first; the loop below fills only the space beneath them.
    QTreeWidget::paintEvent(event);
    // The stripes go on below the last row, as far as the list reaches.
    const int rowHeight = rowHeightInPixels();
    const int count = topLevelItemCount();
    int top = 0;
    if (count > 0) {
        const QRect last = visualItemRect(topLevelItem(count - 1));
        // When the last row's rectangle is invalid, top is set to the viewport height and nothing
        // more is painted.
        top = last.isValid() ? last.bottom() + 1 : viewport()->height();
    }
    if (top >= viewport()->height()) {
        return;
    }
    QPainter g(viewport());
    // Row numbers continue from the item count, so the stripes keep alternating: after three rows,
    // the first empty row is row 3, odd.
    for (int64_t row = count; top < viewport()->height(); ++row, top += rowHeight) {
        for (int column = 0; column < header()->count(); ++column) {
            if (header()->isSectionHidden(column)) {
                continue;
            }
            // Cells follow the heading's section positions, so the empty stripes stay aligned with
            // the columns as they scroll or resize, and hidden columns are skipped.
            const QRect cell(header()->sectionViewportPosition(column), top,
                             header()->sectionSize(column), rowHeight);
            paintCellBackground(g, row, column, cell);
        }
    }
}

bool NSListBox::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // Widths are recomputed at every viewport resize, so star shares follow the list's width.
        applyColumnWidths();
    }
    return QTreeWidget::viewportEvent(event);
}

void NSListBox::showEvent(QShowEvent* event)
{
    QTreeWidget::showEvent(event);
    // Opening happens at most once, here or through an earlier call to `open`.
    open();
}
