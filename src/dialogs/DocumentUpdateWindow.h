#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Asks whether a data file of an older format may be converted to the current one, telling
// that a backup copy will be kept. A modal dialog of 400 × 200; "Update" (Return) and "Cancel"
// (or Escape) close it.
class DocumentUpdateWindow : public QDialog
{
    Q_OBJECT

public:
    DocumentUpdateWindow();

    // Shows a new window modally (ShowModal) and answers true when the user chose "Update".
    static bool ShouldUpdate();

    QPushButton* PushButton1() const { return mPushButton1; }
    QPushButton* PushButton2() const { return mPushButton2; }
    QLabel* Canvas1() const { return mCanvas1; }
    QLabel* StaticText1() const { return mStaticText1; }
    QLabel* StaticText2() const { return mStaticText2; }
    QLabel* StaticText3() const { return mStaticText3; }

    // The user's choice: true once "Update" was chosen.
    bool mUpdate = false;

private:
    void PushButton1_Action();
    void PushButton2_Action();

    QPushButton* mPushButton1 = nullptr;
    QPushButton* mPushButton2 = nullptr;
    QLabel* mCanvas1 = nullptr;
    QLabel* mStaticText1 = nullptr;
    QLabel* mStaticText2 = nullptr;
    QLabel* mStaticText3 = nullptr;
};
