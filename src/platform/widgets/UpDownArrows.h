#pragma once

#include <QWidget>

class QToolButton;

// A pair of small arrow buttons, one above the other, for stepping a value: a click on the
// upper one raises `Up`, on the lower one `Down`, once per click. The arrows share their
// middle row and never take the keyboard focus.
class UpDownArrows : public QWidget
{
    Q_OBJECT

public:
    explicit UpDownArrows(QWidget* parent = nullptr);

    QToolButton* UpButton() const { return mUp; }
    QToolButton* DownButton() const { return mDown; }

signals:
    void Up();
    void Down();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* mUp;
    QToolButton* mDown;
};
