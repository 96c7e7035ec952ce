#pragma once

#include "HTMLTag.h"

#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The help window: the topics of the help book listed on the left, the chosen topic's text on
// the right, and a button that opens the maker's home page. A floating window of fixed size
// (550 × 300), kept above the program's other windows; there is at most one. It reads the
// help book as it opens: the book's first tag is the book itself, every later opening tag one
// topic, whose "title" attribute is its row and whose "text" attribute is shown when the row
// is chosen (carriage returns as line breaks). Closing the window ends it; Ctrl+W closes it.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    // The open help window, or a new one, opened: the book read and the first topic shown.
    static HelpWindow* Instance();
    // The open help window, or nullptr.
    static HelpWindow* Existing();

    // Makes the window visible and brings it to the front.
    void Show();

    QListWidget* TopicList() const { return mTopicList; }
    QPlainTextEdit* MainText() const { return mMainText; }
    QLabel* StaticText1() const { return mStaticText1; }
    QLabel* StaticText2() const { return mStaticText2; }
    QLabel* StaticText3() const { return mStaticText3; }
    QPushButton* PushButton1() const { return mPushButton1; }

    // The selected row of the topic list, or -1.
    int ListIndex() const;

    // The page "Web Site" opens.
    static const QString kHomePage;

private:
    HelpWindow();
    ~HelpWindow() override;

    void CreateControls();
    void Event_Open();
    void LoadHelp();
    void TopicList_Change();
    void PushButton1_Action();

    QListWidget* mTopicList = nullptr;
    QPlainTextEdit* mMainText = nullptr;
    QLabel* mStaticText1 = nullptr;
    QLabel* mStaticText2 = nullptr;
    QLabel* mStaticText3 = nullptr;
    QPushButton* mPushButton1 = nullptr;

    HTMLTagPtr mHelpBook;
    std::vector<HTMLTagPtr> mTopic;
};
