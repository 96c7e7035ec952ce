#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

class QPainter;

// One entry of the icon toolbar: the owner's key for it, a label, a help text, the enabled
// flag that the toolbar's validation sets, the left edge that its layout sets, and an icon.
// The item draws itself in one of three states (0 normal, 1 pressed, 2 disabled) and one of
// the toolbar's display modes (1 icon above label, 2 icon only, 3 label only, 4 small icon;
// any other mode is measured as 1 and draws nothing). The pressed and disabled looks are made
// from the normal icon the first time they are drawn, and kept.
class KXToolbarItem
{
public:
    enum State : int64_t { Normal = 0, Pressed = 1, Disabled = 2 };

    KXToolbarItem() = default;
    virtual ~KXToolbarItem() = default;
    KXToolbarItem(const KXToolbarItem&) = delete;
    KXToolbarItem& operator=(const KXToolbarItem&) = delete;

    QString identifier;
    QString Label;
    QString HelpTag;
    bool Enabled = false;
    int64_t Left = 0;
    int64_t StandardWidth = 0;

    // Sets the normal icon (null for none) and drops the pressed and disabled looks made from
    // the icon before.
    virtual void setIcon(const QImage& picture);
    // The icon drawn in a state (null until that look has been made).
    QImage Icon(int64_t state = Normal) const;

    // The width in a display mode: 20 in mode 4, 32 in mode 2, otherwise the wider of the
    // label (in the label font) and the normal icon.
    virtual int64_t WidthForDisplayMode(int64_t mode) const;
    // Draws the item at `Left` into a painter whose device is the toolbar (its height places
    // the label). Without an icon only the label is drawn.
    virtual void Draw(QPainter& g, int64_t state, int64_t mode);

    // Make the pressed or disabled look from `source` and keep it.
    virtual void CreatePressedIcon(const QImage& source);
    virtual void CreateDisabledIcon(const QImage& source);
    // The pressed look: the top-left 32 x 32 pixels, every colour that is not pure white
    // darkened to 0.6 of its value (rounded down), the transparency kept.
    virtual QImage DrawPressed(const QImage& source) const;
    // The disabled look: the top-left 32 x 32 pixels, the colours kept, every mask value below
    // 150 raised to 150 (so the icon shows faded).
    virtual QImage DrawDisabled(const QImage& source) const;

    // Drops every icon; called by the toolbar as it closes.
    virtual void Close();

private:
    // Label width in the label font, truncated to whole pixels.
    int64_t labelWidth() const;

    std::array<QImage, 3> mIcon;
};
