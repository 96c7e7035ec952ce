/*
 * Builds dialog controls at fixed positions. Each maker creates a child of the given parent with
 * the program's fonts, and Place positions a control by its window coordinates translated to its
 * parent. SetUpDialog gives the dialog its title, fixed size, button-less title bar and base font.
 */
#include "FixedLayout.h"

#include "platform/widgets/CanvasKit.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace FixedLayout {

namespace {

QFont fontNamed(const QString& name)
{
    // An empty name stands for the system font, so callers pass QString() for the default.
    return CanvasKit::Font(name.isEmpty() ? QStringLiteral("System") : name, 0);
}

} // namespace

void SetUpDialog(QDialog* dialog, const QString& title, int width, int height)
{
    dialog->setWindowTitle(title);
    // A title bar without buttons: the dialog's own buttons close it. Without the customising
    // hint Qt would ask the window manager for every function, close and maximise included.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setFixedSize(width, height);
    dialog->setSizeGripEnabled(false);
    // A font set on the dialog is inherited by child widgets that set none of their own.
    dialog->setFont(fontNamed(QString()));
}

void Place(QWidget* control, int left, int top, int width, int height, int originLeft,
           int originTop)
{
    // The parent's window position is subtracted. With the origin at (207, 0), a control given at
    // (216, 45) lands at (9, 45) on its parent.
    control->setGeometry(left - originLeft, top - originTop, width, height);
}

QLabel* Label(QWidget* parent, const QString& text, const QString& fontName)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFont(fontNamed(fontName));
    // Vertically centred, so a single line sits in the middle of whatever height Place gives it.
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QPushButton* PushButton(QWidget* parent, const QString& caption, bool isDefault)
{
    auto* button = new QPushButton(caption, parent);
    button->setFont(fontNamed(QString()));
    button->setAutoDefault(false);
    button->setDefault(isDefault);
    return button;
}

QCheckBox* CheckBox(QWidget* parent, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setFont(fontNamed(QString()));
    return box;
}

QRadioButton* RadioButton(QWidget* parent, const QString& caption)
{
    auto* button = new QRadioButton(caption, parent);
    button->setFont(fontNamed(QString()));
    return button;
}

} // namespace FixedLayout
