/*
 * Asks whether a document in an older format should be converted, in a fixed 400 × 200 dialog with
 * a warning icon, three plain-text labels and two buttons. ShouldUpdate() builds a window, shows
 * it modally and reads mUpdate afterwards. The button slots set mUpdate before closing, so the
 * answer follows the button that was clicked. A close by any other path leaves mUpdate at its
 * initial false.
 */
#include "DocumentUpdateWindow.h"

#include "platform/widgets/CanvasKit.h"
#include "platform/widgets/ModalWindows.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

QLabel* makeLabel(QWidget* parent, const QRect& where, const QString& text, const QFont& font)
{
    // Plain text with no interaction, so the quotes and "~" in the captions show as typed and the
    // labels take no selection.
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    return label;
}

QPushButton* makeButton(QWidget* parent, const QRect& where, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(where);
    return button;
}

} // namespace

DocumentUpdateWindow::DocumentUpdateWindow()
{
    setWindowTitle(QStringLiteral("Document Update"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(400, 200);

    // In tab order.
    mPushButton1 = makeButton(this, QRect(300, 160, 80, 20), QStringLiteral("Update"));
    // Update is the default button, so Return in the dialog presses it.
    mPushButton1->setDefault(true);
    mPushButton2 = makeButton(this, QRect(208, 160, 80, 20), QStringLiteral("Cancel"));
    // Return chooses "Update" wherever the focus is.
    mPushButton2->setAutoDefault(false);

    mCanvas1 = new QLabel(this);
    mCanvas1->setGeometry(20, 14, 32, 32);
    mCanvas1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The style's own warning icon, drawn at 32 × 32 to fill the frame the label is placed in.
    mCanvas1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));

    const QFont system = CanvasKit::Font(QStringLiteral("System"), 0);
    QFont bold = system;
    bold.setBold(true);
    mStaticText1 = makeLabel(this, QRect(64, 14, 316, 20),
                             QStringLiteral("New document format required."), bold);
    mStaticText2 = makeLabel(
        this, QRect(64, 78, 310, 55),
        QStringLiteral("The document can be opened, however it must be converted to our current "
                       "version.  A backup copy of your document will be saved in the same "
                       "folder, with a \"~\" before the file name."),
        CanvasKit::Font(QStringLiteral("SmallSystem"), 0));
    // The explanation is longer than one line of its 310-pixel width, so it wraps inside the
    // 55-pixel-high box.
    mStaticText2->setWordWrap(true);
    mStaticText3 = makeLabel(this, QRect(64, 46, 310, 20),
                             QStringLiteral("Do you want to \"Update\" this file?"), system);

    connect(mPushButton1, &QPushButton::clicked, this, &DocumentUpdateWindow::PushButton1_Action);
    connect(mPushButton2, &QPushButton::clicked, this, &DocumentUpdateWindow::PushButton2_Action);
}

bool DocumentUpdateWindow::ShouldUpdate()
{
    // The window is a local: mUpdate is read before the window is destroyed on return.
    DocumentUpdateWindow window;
    ShowModal::Within(window, nullptr);
    return window.mUpdate;
}

void DocumentUpdateWindow::PushButton1_Action()
{
    mUpdate = true;
    accept();
}

void DocumentUpdateWindow::PushButton2_Action()
{
    mUpdate = false;
    reject();
}
