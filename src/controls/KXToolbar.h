#pragma once

#include "KXToolbarItem.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A strip of toolbar items drawn from left to right on a flat background, each as an icon, a
// label or both according to the display mode. A press on an enabled item that is released
// over the same item raises `Action` with the item. The owner decides which items are enabled
// by answering `ValidateItem`; the pointer resting on an item shows the item's help text.
// Other controls may sit on the toolbar as its children.
//
// Layout: the first item's left edge is at x = 13 and 13 pixels lie between items; an item is
// `WidthForDisplayMode` wide. Hits are strict: an item's left edge column, the column just
// past it, the gaps, the top row and the row at the toolbar's height hit nothing.
class KXToolbar : public QWidget
{
    Q_OBJECT

public:
    explicit KXToolbar(QWidget* parent = nullptr);
    ~KXToolbar() override;

    // Answers whether an item is enabled; raised for every item by `validateItems`. Without a
    // handler every item is disabled.
    std::function<bool(KXToolbarItem& item)> ValidateItem;
    // Raised, with 0, at a contextual (right-button) press; true takes the press. No item is
    // pressed by it and its release raises no `Action`.
    std::function<bool(int64_t)> ContextualMenuClick;

    // Opens the toolbar: raises `Open`, in which the owner fills it, then validates the items.
    // The toolbar opens once, here or at its first showing, whichever comes first.
    void open();

    // Appends an item; neither lays out nor redraws.
    void AppendItem(std::shared_ptr<KXToolbarItem> item);
    // Places the items (13 pixels from the left and between them); does not redraw.
    void performLayout();
    // Sets the display mode of every item (1 icon above label, 2 icon only, 3 label only,
    // 4 small icon) and lays the items out; does not redraw.
    void setDisplayMode(int64_t mode);
    // A bottom line is drawn when the text holds "b". Does not redraw.
    void SetupBorders(const QString& borders);
    // Kept for owners that set it; the background is always drawn.
    void setDrawBackground(bool draw);
    // Sets each item's `Enabled` from `ValidateItem`, in order, and redraws.
    void validateItems();
    // Switches the toolbar's own items on or off, as disabling the toolbar does, without
    // touching the controls placed on it as its children: switched off, every item is drawn
    // in the disabled look and refuses presses, while the items' `Enabled` flags stay as
    // they are. Redraws.
    void setItemsEnabled(bool on);
    bool itemsEnabled() const { return mItemsEnabled; }
    // The toolbar's fixed background colour.
    static QColor BackgroundColour();
    // The index of the item at a point, or -1.
    int64_t FindToolAtPoint(int64_t x, int64_t y) const;
    // Raises `Action` for the first item with this identifier (letter case ignored), enabled
    // or not; nothing when no item has it.
    void performSelector(const QString& identifier);

    int64_t itemCount() const { return static_cast<int64_t>(mToolList.size()); }
    KXToolbarItem* item(int64_t index) const;
    int64_t DisplayMode() const { return mDisplayMode; }
    // The pressed item (-1 none) and whether the pointer was last over it (1), off it (0), or
    // the press has ended (-1000).
    int64_t MouseDownTool() const { return mMouseDownTool; }
    int64_t DragLastDrawnState() const { return mDragLastDrawnState; }

signals:
    void Action(KXToolbarItem* item);
    void Open();

protected:
    // Painting steps.
    virtual void DrawItem(QPainter& g, int64_t index, int64_t state);
    virtual void DrawToolbarBackground(QPainter& g, int64_t x, int64_t y, int64_t width,
                                       int64_t height);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Closes and drops every item.
    void closeItems();
    bool itemsActive() const;

    std::vector<std::shared_ptr<KXToolbarItem>> mToolList;
    int64_t mDisplayMode = 0;
    QString mBorders;
    int64_t mMouseDownTool = 0;
    int64_t mDragLastDrawnState = 0;
    bool mDontDrawBackground = false;

    bool mOpened = false;
    bool mItemsEnabled = true;
    // The press under way: none, one on an item, or a contextual press that the owner took.
    enum class Press { None, Item, Contextual };
    Press mPress = Press::None;
};
