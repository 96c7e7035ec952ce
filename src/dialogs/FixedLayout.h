#pragma once

#include <QString>

class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// Making the controls of the program's dialogs, which are laid out at fixed pixel positions.
// Every control is placed by its position in the window; `origin` is where its parent lies
// in the window (0, 0 for the window itself). Texts take the system font unless named.
namespace FixedLayout {

// Makes `dialog` a dialog of a fixed size with a title bar that offers no button (no close,
// minimise or maximise button).
void SetUpDialog(QDialog* dialog, const QString& title, int width, int height);

// Places a control given in window coordinates on its parent.
void Place(QWidget* control, int left, int top, int width, int height, int originLeft = 0,
           int originTop = 0);

// A single-line label of plain text that cannot be selected, in the font named ("System",
// "SmallSystem"), in the palette's text colour.
QLabel* Label(QWidget* parent, const QString& text, const QString& fontName = QString());

// A push button. The dialog's default button is the one that answers Return; no button
// takes Return for itself when it has the focus.
QPushButton* PushButton(QWidget* parent, const QString& caption, bool isDefault = false);

QCheckBox* CheckBox(QWidget* parent, const QString& caption);
QRadioButton* RadioButton(QWidget* parent, const QString& caption);

} // namespace FixedLayout
