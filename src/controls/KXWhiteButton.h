#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

// A flat push button that paints itself: a one-pixel grey frame around a light two-tone face,
// a centred caption and an optional centred icon over it. A press released inside raises
// `Action`. The owner may take a press over (`MouseDown` answering true; it then gets
// `MouseDrag` and `MouseUp`) or draw over the button (`Paint`).
//
// The button keeps its own enabled flag (`Enabled`): a disabled button still receives presses
// and refuses them itself. It is drawn disabled while its window is not the active window.
// A point is inside when 0 < x < width and 0 < y < height.
class KXWhiteButton : public QWidget
{
    Q_OBJECT

public:
    explicit KXWhiteButton(QWidget* parent = nullptr);

    QString Caption;
    // Drawn at its own size in the middle, over the caption; null for none.
    QImage Icon;

    // Raised at every press of an enabled button before it reacts; true takes the press over.
    std::function<bool(int64_t x, int64_t y)> MouseDown;

    // Opens the button: takes its enabled flag from the widget's, then raises `Open`. The
    // button opens once, here or at its first showing, whichever comes first.
    void open();

    // Sets the button's own enabled flag, ends any pressed look and redraws at once.
    void Enabled(bool enabled);
    bool Enabled() const { return mEnabled; }
    // 1 while a press of the button's own is under way with the pointer inside, else 0.
    int64_t State() const { return mState; }

signals:
    void Action();
    void MouseDrag(int64_t x, int64_t y);
    void MouseUp(int64_t x, int64_t y);
    void Open();
    // Raised at the end of every painting, for the owner to draw over the button.
    void Paint(QPainter& g);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool inside(int64_t x, int64_t y) const;

    int64_t mDragLastState = -1;
    int64_t mDragLastX = -1;
    int64_t mDragLastY = -1;
    bool mEnabled = false;
    bool mOverideMouse = false;
    int64_t mState = 0;

    bool mOpened = false;
    bool mPressTaken = false;
};
