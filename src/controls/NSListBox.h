#pragma once

#include <QString>
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <vector>

// A list box with columns (a QTreeWidget without branches) that paints its own selection and
// alternating row stripes instead of the style's. The selected row is blue while the list has
// the keyboard focus and grey while it does not. Stripes run on below the last row to the
// bottom of the list.
//
// Events it adds for its owner: `CellBackgroundPaint` (the owner paints a cell's background
// itself by answering true), `ContextualClick` (a right-button press; true consumes it, so the
// row under the mouse is not selected), `MouseDown` (any other press; true consumes it) and
// the signals `GotFocus`, `LostFocus` and `Open`. A right-button press that `ContextualClick`
// does not consume goes on to `MouseDown`. Presses on the heading row are reported too; one
// that the owner consumes neither sorts nor moves anything. Everything else is the tree
// widget's own:
// selection, clicks, double clicks, header sorting and `customContextMenuRequested`.
//
// Positions handed to the owner are in the list's own coordinates (the header included).
class NSListBox : public QTreeWidget
{
    Q_OBJECT

public:
    explicit NSListBox(QWidget* parent = nullptr);

    // The painter is clipped to the cell and its origin is the cell's top-left corner; `size`
    // is the cell's. Answering true leaves the cell's background to the owner.
    std::function<bool(QPainter& g, int64_t row, int64_t column, QSize size)> CellBackgroundPaint;
    std::function<bool(int64_t x, int64_t y)> ContextualClick;
    std::function<bool(int64_t x, int64_t y)> MouseDown;

    // Opens the list: raises `Open`. The list opens once, here or at its first showing,
    // whichever comes first.
    void open();

    // Whether the list has the keyboard focus, as far as its colours go.
    bool HasFocus() const { return mHasFocus; }
    // The first selected row, or -1.
    int64_t ListIndex() const;

    // Column widths as a comma-separated list: a number of pixels, or a share such as "1*"
    // or "2*" of the width that the fixed columns leave. Columns beyond the list keep their
    // width; the widths follow the list's width as it changes.
    void setColumnWidths(const QString& widths);
    QString ColumnWidths() const { return mColumnWidths; }
    // The height of every row in pixels; 0 or less for the font's own.
    void setDefaultRowHeight(int height);
    int DefaultRowHeight() const { return mDefaultRowHeight; }

    // How a column places its texts. `Default` leaves each cell's own alignment; `Decimal`
    // puts the decimal point of every text (or the end of a text without one) at one place,
    // the column's right edge moved by the column's alignment offset, so that numbers line up
    // on their points. For the other alignments the offset moves the text sideways (negative
    // to the left).
    enum class Alignment { Default, Left, Center, Right, Decimal };
    void setColumnAlignment(int column, Alignment alignment);
    Alignment ColumnAlignment(int column) const;
    void setColumnAlignmentOffset(int column, int pixels);
    int ColumnAlignmentOffset(int column) const;

    // The colours of the cell backgrounds.
    static QColor SelectedFocusColour();
    static QColor SelectedNoFocusColour();
    static QColor OddRowColour();
    static QColor EvenRowColour();

    // Paints the background of one cell at `rect` (row beyond the last for the empty area):
    // the owner's `CellBackgroundPaint` first, else the selection or stripe colour.
    void paintCellBackground(QPainter& g, int64_t row, int64_t column, const QRect& rect);
    // The height of a row (the default row height, or the font's).
    int rowHeightInPixels() const;

signals:
    void GotFocus();
    void LostFocus();
    void Open();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Raise `ContextualClick` or `MouseDown` for a press (at a point in the list's own
    // coordinates); true when the owner consumed it.
    bool pressTaken(QMouseEvent* event);
    bool pressTakenAt(QPoint pos, Qt::MouseButton button);
    void focusChanged(bool hasFocus);
    void applyColumnWidths();

    bool mHasFocus = false;
    bool mOpened = false;
    bool rowSelected(int64_t row) const;

    // A press that the owner consumed: its moves and release are not the list's.
    bool mPressConsumed = false;
    // The same for a press on the heading row.
    bool mHeaderPressConsumed = false;
    QString mColumnWidths;
    int mDefaultRowHeight = 0;
    struct ColumnPlacement
    {
        Alignment alignment = Alignment::Default;
        int offset = 0;
    };
    // The placement of a column, made when missing (nil for a negative column), and a
    // column's placement or the default one.
    ColumnPlacement* placementFor(int column);
    ColumnPlacement placementOf(int column) const;
    std::vector<ColumnPlacement> mColumnPlacement;
};
