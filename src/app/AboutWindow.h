#pragma once

#include "platform/widgets/MenuHandlers.h"

#include <QImage>
#include <QMainWindow>
#include <QString>

class QCloseEvent;
class QLabel;

// The about box: the application's icon, name, version line and copyright line, 285 × 179.
// Made and remembered by KXAboutBoxKit; deleted once closed. While it is the front window,
// File > Close closes it.
class AboutWindow : public QMainWindow
{
    Q_OBJECT

public:
    AboutWindow();

    // The icon becomes the picture of IconView, the name the text of StaticAppName, the
    // copyright line the text of StaticCopyright, and the title "About " + the name.
    void Setup(const QImage& icon, const QString& name, const QString& copyright);

    QLabel* StaticAppName() const { return mStaticAppName; }
    QLabel* IconView() const { return mIconView; }
    QLabel* StaticCopyright() const { return mStaticCopyright; }
    QLabel* StaticText1() const { return mStaticText1; }

    // "1.8 (1.8.2)", with "dr", "a" or "b" and the non-release number after the bug version
    // for the development (0), alpha (1) and beta (2) stages; nothing for any other stage.
    static QString VersionLine(int major, int minor, int bug, int stage, int nonRelease);

    // Closes the window; answers true.
    bool FileClose_Action();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void AddMenuHandlers();
    void StaticAppName_Open();
    void StaticText1_Open();

    QLabel* mStaticAppName = nullptr;
    QLabel* mIconView = nullptr;
    QLabel* mStaticCopyright = nullptr;
    QLabel* mStaticText1 = nullptr;
};
