#pragma once

#include <QToolButton>

// A square push button with a caption whose pressed state belongs to its owner: a click
// raises `Action` but never leaves the button down or up by itself; only `setValue` does.
// Members of a control array carry their index. The button never takes the keyboard focus.
//
// It is drawn by the style as a checkable tool button. Under a dark palette the style's pressed
// face (the button colour a little darker) cannot be told from the others, so a pressed button
// then has a face lighter than theirs, a quarter of the way towards the caption's colour; under
// a light palette it is drawn exactly as the style draws it.
class BevelButton : public QToolButton
{
    Q_OBJECT

public:
    explicit BevelButton(QWidget* parent = nullptr, int index = -1);

    // The button's place in its control array; -1 when it belongs to none.
    int Index() const { return mIndex; }

    // Whether the button is shown down. Setting it raises no `Action`.
    bool Value() const { return isChecked(); }
    void setValue(bool down) { setChecked(down); }

    // Whether a palette is dark: its button text is lighter than the button's face.
    static bool isDarkPalette(const QPalette& palette);

signals:
    void Action(BevelButton* button);

protected:
    // A click leaves the pressed state as it was.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    int mIndex;
};
